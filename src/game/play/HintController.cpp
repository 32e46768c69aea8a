/*
 * Shows a paid hint for a level by drawing its stored solution as a dashed ghost. Start reads the
 * solution and the failure count once, and those two decide for the whole attempt whether the
 * button shows and how much a press reveals. Press charges on the first use, clears any old ghost,
 * builds new line objects from the output of Dashes, and starts a coroutine that removes them. The
 * label is written again after each press and each coin change.
 */
#include "play/HintController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/gui/UiButton.h"
#include "engine/render/LineRenderer.h"
#include "levels/GameController.h"

void HintController::Start() {
    GameController* gc = GameController::Instance();
    m_HasSolution = gc->CurrentSolution() != nullptr;
    // The attempts as read at this load: the first attempt counts 1.
    m_Failures = std::max(0, gc->CurrentLevelAttempts() - 1);
    if (engine::GameObject* button = m_HintButton.get()) {
        // On the third attempt m_Failures is 2, which meets HINT_AFTER_FAILURES, so the button
        // first appears there.
        button->SetActive(m_HasSolution && m_Failures >= HINT_AFTER_FAILURES);
        if (auto* ui = button->GetComponent<engine::UiButton>()) click_ = ui->AddListener([this] { Press(); });
    }
    coins_ = gc->AddCoinListener([this](int) { Refresh(); });
    Refresh();
}

void HintController::OnDisable() {
    click_.Reset();
    coins_.Reset();
}

bool HintController::ButtonShown() const {
    const engine::GameObject* button = m_HintButton.get();
    return button && button->activeInHierarchy();
}

// Counts the references that still resolve. Each stroke has one parent object, however many dash
// parts hang beneath it.
int HintController::GhostStrokes() const {
    int n = 0;
    for (const auto& g : m_Ghost)
        if (g) ++n;
    return n;
}

std::string HintController::Label() const {
    const std::string what = Depth() == "whole" ? "Solution" : "Hint";
    // Paid is tested before the coins, so a player who spent the last coin still reads a plain
    // "Hint" and not "no coins".
    if (m_Paid) return what;
    GameController* gc = GameController::RecordedInstance();
    if (!gc || gc->CoinCount() < HINT_PRICE) return what + ": no coins";
    return what + " (" + std::to_string(HINT_PRICE) + (HINT_PRICE == 1 ? " coin)" : " coins)");
}

void HintController::Refresh() {
    if (engine::UiText* label = m_Label.get()) label->SetText(Label());
}

bool HintController::Press() {
    GameController* gc = GameController::Instance();
    const LevelSolution* solution = gc->CurrentSolution();
    // The button test holds for direct calls too: a press is refused while the button is hidden,
    // whatever the coin count.
    if (!solution || !ButtonShown()) return false;
    if (!m_Paid) {
        if (gc->CoinCount() < HINT_PRICE) return false;
        // Set before the coins are stored, so a Refresh run by the coin listener already finds the
        // hint paid.
        m_Paid = true;
        gc->StoreCoinCount(gc->CoinCount() - HINT_PRICE);
    }
    ClearGhost();
    const bool whole = Depth() == "whole";
    const size_t strokes = whole ? solution->strokes.size() : 1;
    for (size_t i = 0; i < strokes; ++i) {
        engine::GameObject* o = runtime().CreateObject("HintGhost");
        const auto dashes = Dashes(solution->strokes[i].points, ghostDash, ghostGap);
        // The outlines first, a little further back, then the dashes over
        // them; just in front of the plane, so the ghost lies over the platforms.
        for (int layer = 0; layer < 2; ++layer)
            for (const auto& dash : dashes) {
                engine::GameObject* part = runtime().CreateObject(layer == 0 ? "Outline" : "Dash", &o->transform());
                auto* line = part->AddComponent<engine::LineRenderer>();
                line->SetWidth(layer == 0 ? ghostOutlineWidth : ghostWidth);
                line->SetColor(layer == 0 ? ghostOutlineColor : ghostColor);
                std::vector<glm::vec3> points;
                for (const glm::vec2& p : dash) points.emplace_back(p.x, p.y, layer == 0 ? -0.09f : -0.1f);
                line->SetPositions(points);
            }
        m_Ghost.emplace_back(o);
    }
    m_Showing = whole ? "whole" : "first";
    // The coroutine keeps the new count. A ghost shown as number 1 and replaced by number 2 is not
    // cut short when the first timer ends, since 1 no longer equals m_ShowCount.
    StartCoroutine(HideAfter(GHOST_SECONDS, ++m_ShowCount));
    Refresh();
    return true;
}

// Walks the stroke by length and carries the rest of a dash or gap across corners. A straight
// stroke of length 2 with dash 0.5 and gap 0.3 gives dashes at 0 to 0.5, 0.8 to 1.3 and 1.6 to 2.
std::vector<std::vector<glm::vec2>> HintController::Dashes(const std::vector<glm::vec2>& points, float dash, float gap) {
    std::vector<std::vector<glm::vec2>> out;
    if (points.empty()) return out;
    // With both lengths at zero the walk below would never advance, so such input comes back as
    // one uncut piece.
    if (dash <= 0.0f || gap <= 0.0f || points.size() < 2) return {points};
    bool drawing = true;  // in a dash, or in a gap
    float left = dash;    // of the dash or gap under way
    std::vector<glm::vec2> current{points.front()};
    for (size_t i = 1; i < points.size(); ++i) {
        const glm::vec2 a = points[i - 1], b = points[i];
        const float length = glm::length(b - a);
        float t = 0.0f;  // distance along this segment done
        // The tolerance also skips repeated points, whose zero length would otherwise be a divisor
        // below.
        while (length - t > 1e-6f) {
            const float step = std::min(left, length - t);
            t += step;
            left -= step;
            const glm::vec2 p = a + (b - a) * (t / length);
            if (drawing) current.push_back(p);
            if (left <= 1e-6f) {  // the end of a dash or a gap
                if (drawing) {
                    if (current.size() >= 2) out.push_back(current);
                    current.clear();
                } else {
                    current = {p};
                }
                drawing = !drawing;
                left = drawing ? dash : gap;
            }
        }
    }
    if (current.size() >= 2) out.push_back(current);
    // Reached when all points coincide: no dash got a second point, so the stroke is returned as
    // it came.
    if (out.empty()) out.push_back(points);
    return out;
}

void HintController::ClearGhost() {
    for (auto& g : m_Ghost)
        if (engine::GameObject* o = g.get()) runtime().Destroy(o);
    m_Ghost.clear();
    m_Showing = "none";
}

engine::Routine HintController::HideAfter(float seconds, int show) {
    co_await engine::WaitForSeconds{seconds};
    // A later press started a ghost of its own, with its own time.
    if (show == m_ShowCount) ClearGhost();
}
