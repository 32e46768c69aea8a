#include "ui/LevelHint.h"

#include <algorithm>
#include <glm/glm.hpp>
#include <vector>

#include "characters/Girl.h"
#include "characters/GirlFriend.h"
#include "characters/GoalBoy.h"
#include "characters/Head.h"
#include "characters/HeadlessBody.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/UiRect.h"
#include "engine/gui/UiText.h"
#include "engine/input/Fingers.h"
#include "engine/render/Camera.h"
#include "levels/GameController.h"
#include "levels/LevelConfig.h"

namespace {
// How far a figure reaches below and above its position, in world units: a
// head (or a girl, or a girlfriend) is a ball about its centre, a body
// stands on its feet.
struct Reach {
    float below, above;
};
constexpr Reach kBall{0.6f, 0.6f};
constexpr Reach kStanding{0.2f, 2.8f};
}  // namespace

void LevelHint::OnEnable() {
    fingerDown_ = engine::Fingers::AddFingerDown([this](const engine::Finger&) { Hide(); });
}

void LevelHint::OnDisable() { fingerDown_.Reset(); }

void LevelHint::Start() {
    const GameController* game = GameController::Instance();
    const LevelConfig* level = game ? game->CurrentLevelConfig() : nullptr;
    text_ = level ? level->hintText : std::string();
    engine::GameObject* panel = m_Panel.get();
    if (text_.empty() || !panel) return;
    const std::string wrapped = Wrap(text_, LINE_LENGTH);
    lines_ = 1 + static_cast<int>(std::count(wrapped.begin(), wrapped.end(), '\n'));
    if (engine::UiText* label = m_Label.get()) label->SetText(wrapped);
    shown_ = true;
    PlaceBox();
    panel->SetActive(true);
}

void LevelHint::LateUpdate() {
    // The camera has its framing for the window by the end of the first frame.
    if (shown_ && !placed_ && isVisible()) PlaceBox();
    // The paid hint's button came up (or went) after the box was placed.
    const engine::GameObject* clear = m_KeepClearOf.get();
    if (isVisible() && (clear && clear->activeInHierarchy()) != clearOfShown_) PlaceBox();
}

float LevelHint::TopOffset() const {
    const engine::GameObject* clear = m_KeepClearOf.get();
    const engine::GameObject* panel = m_Panel.get();
    const engine::Canvas* canvas = panel ? panel->GetComponentInParent<engine::Canvas>() : nullptr;
    const engine::UiRect* rect = clear ? clear->GetComponent<engine::UiRect>() : nullptr;
    if (!rect || !canvas || !clear->activeInHierarchy() || canvas->scaleFactor() <= 0.0f) return m_TopOffset;
    const float scale = canvas->scaleFactor();
    const glm::vec4 area = canvas->screenRect();
    const glm::vec4 r = rect->screenRect();
    // The box's span across the canvas, centred, in screen pixels.
    const float boxLeft = area.x + 0.5f * area.z - 0.5f * m_Width * scale;
    const float boxRight = boxLeft + m_Width * scale;
    if (r.x >= boxRight || r.x + r.z <= boxLeft) return m_TopOffset;
    const float below = (r.y + r.w - area.y) / scale + m_Padding;
    return std::max(m_TopOffset, below);
}

bool LevelHint::isVisible() const {
    const engine::GameObject* panel = m_Panel.get();
    return shown_ && panel && panel->activeSelf();
}

void LevelHint::Hide() {
    // The first touch: the player has read it, or does not need it.
    if (engine::GameObject* panel = m_Panel.get()) panel->SetActive(false);
    fingerDown_.Reset();
}

void LevelHint::PlaceBox() {
    engine::GameObject* panel = m_Panel.get();
    engine::UiRect* rect = panel ? panel->GetComponent<engine::UiRect>() : nullptr;
    if (!rect) return;
    const float height = lines_ * m_LineHeight + 2.0f * m_Padding;
    const engine::Canvas* canvas = panel->GetComponentInParent<engine::Canvas>();
    placed_ = canvas && engine::Camera::main() && canvas->scaleFactor() > 0.0f;
    const float canvasHeight = canvas ? canvas->size().y : 0.0f;
    const engine::GameObject* clear = m_KeepClearOf.get();
    clearOfShown_ = clear && clear->activeInHierarchy();
    const float topOffset = TopOffset();
    place_ = Place::Top;
    if (placed_ && Covered(topOffset, topOffset + height) &&
        !Covered(canvasHeight - m_BottomOffset - height, canvasHeight - m_BottomOffset))
        place_ = Place::Bottom;
    const bool top = place_ == Place::Top;
    rect->anchorMin = rect->anchorMax = {0.5f, top ? 1.0f : 0.0f};
    rect->pivot = {0.5f, top ? 1.0f : 0.0f};
    rect->anchoredPosition = {0.0f, top ? -topOffset : m_BottomOffset};
    rect->sizeDelta = {m_Width, height};
}

bool LevelHint::Covered(float top, float bottom) const {
    const engine::Camera* camera = engine::Camera::main();
    const engine::GameObject* panel = m_Panel.get();
    const engine::Canvas* canvas = panel ? panel->GetComponentInParent<engine::Canvas>() : nullptr;
    if (!camera || !canvas) return false;
    const float scale = canvas->scaleFactor();
    const glm::vec4 area = canvas->screenRect();
    // Reference pixels from the canvas top of a world point.
    const auto fromTop = [&](const glm::vec3& world) { return (camera->WorldToScreenPoint(world).y - area.y) / scale; };
    std::vector<std::pair<glm::vec3, Reach>> figures;
    engine::Runtime& rt = runtime();
    for (Head* h : rt.FindAll<Head>()) figures.push_back({h->transform().position(), kBall});
    for (GirlFriend* g : rt.FindAll<GirlFriend>()) figures.push_back({g->transform().position(), kBall});
    for (HeadlessBody* b : rt.FindAll<HeadlessBody>()) figures.push_back({b->transform().position(), kStanding});
    for (GoalBoy* b : rt.FindAll<GoalBoy>()) figures.push_back({b->transform().position(), kStanding});
    for (const auto& [p, reach] : figures) {
        // Screen y grows downwards: the figure's top is the smaller value.
        const float figureTop = fromTop(p + glm::vec3(0.0f, reach.above, 0.0f)) - m_Clearance;
        const float figureBottom = fromTop(p - glm::vec3(0.0f, reach.below, 0.0f)) + m_Clearance;
        if (figureTop < bottom && figureBottom > top) return true;
    }
    return false;
}

std::string LevelHint::Wrap(std::string_view text, size_t lineLength) {
    std::string out;
    size_t lineStart = 0;  // where the current line begins in `out`
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ') ++i;
        size_t end = i;
        while (end < text.size() && text[end] != ' ') ++end;
        if (end == i) break;
        const std::string_view word = text.substr(i, end - i);
        const size_t lineSoFar = out.size() - lineStart;
        if (lineSoFar > 0 && lineSoFar + 1 + word.size() > lineLength) {
            out += '\n';
            lineStart = out.size();
        } else if (lineSoFar > 0) {
            out += ' ';
        }
        out += word;
        i = end;
    }
    return out;
}
