/*
 * Shows a level's hint text in a box placed where it hides as little of the scene as it can, until
 * the first touch. Start wraps the text twice, for the wide box and for the narrow side column,
 * and PlaceBox picks a spot. Covered and FigureInside rule out spots that touch a figure, and
 * PropsCovered ranks the rest. LateUpdate places the box again when the first try lacked a camera
 * or canvas, or when the object to keep clear of appears or goes.
 */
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
#include "engine/core/Bounds.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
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

// Where the heads and bodies (and the girl and the boy) are, with their reach.
std::vector<std::pair<glm::vec3, Reach>> Figures(engine::Runtime& rt) {
    std::vector<std::pair<glm::vec3, Reach>> figures;
    for (Head* h : rt.FindAll<Head>()) figures.push_back({h->transform().position(), kBall});
    for (GirlFriend* g : rt.FindAll<GirlFriend>()) figures.push_back({g->transform().position(), kBall});
    for (HeadlessBody* b : rt.FindAll<HeadlessBody>()) figures.push_back({b->transform().position(), kStanding});
    for (GoalBoy* b : rt.FindAll<GoalBoy>()) figures.push_back({b->transform().position(), kStanding});
    return figures;
}

// The tags of what a player must see to plan: hazards and the props that
// move or hold things (platforms are left to show round the box).
bool IsHazardOrProp(const engine::GameObject& o) {
    for (const char* tag : {"Barrier", "NoWinZone", "Rock", "Prop", "AttatchPoint"})
        if (o.CompareTag(tag)) return true;
    return false;
}

float OverlapArea(const glm::vec4& a, const glm::vec4& b) {
    const float w = std::min(a.x + a.z, b.x + b.z) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.w, b.y + b.w) - std::max(a.y, b.y);
    // Rectangles are x, y, width, height: (0, 0, 10, 10) and (6, 8, 10, 10) share 4 by 2, so 8.
    // Both sides must be positive, or two negative ones would multiply into a false overlap.
    return w > 0.0f && h > 0.0f ? w * h : 0.0f;
}

// The screen rectangle of a world box as `camera` sees it.
glm::vec4 OnScreen(const engine::Camera& camera, const engine::Bounds& b) {
    // Starts inside out, so the first corner sets both limits. Taking the minimum and maximum of
    // all corners also copes with screen y running opposite to world y. The box's depth is
    // ignored: its corners are taken at the centre's z.
    glm::vec2 lo(1e9f), hi(-1e9f);
    const float z = b.center().z;
    for (float x : {b.min.x, b.max.x})
        for (float y : {b.min.y, b.max.y}) {
            const glm::vec2 p(camera.WorldToScreenPoint({x, y, z}));
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
    return {lo, hi - lo};
}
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
    // Leaving here keeps shown_ false, which also stops LateUpdate from placing anything.
    if (text_.empty() || !panel) return;
    wrapped_ = Wrap(text_, LINE_LENGTH);
    wrappedSide_ = Wrap(text_, SIDE_LINE_LENGTH);
    lines_ = 1 + static_cast<int>(std::count(wrapped_.begin(), wrapped_.end(), '\n'));
    shown_ = true;
    PlaceBox();
    panel->SetActive(true);
}

void LevelHint::LateUpdate() {
    // The camera has its framing for the window by the end of the first frame.
    if (shown_ && !placed_ && isVisible()) PlaceBox();
    // The paid hint's button came up (or went) after the box was placed.
    const engine::GameObject* clear = m_KeepClearOf.get();
    // PlaceBox stores the state it saw in clearOfShown_, so this fires on a change and not every
    // frame.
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
    // An object wholly to one side of the box cannot collide with it, so the usual offset stands;
    // touching edges count as beside.
    if (r.x >= boxRight || r.x + r.z <= boxLeft) return m_TopOffset;
    // Back from screen pixels to reference pixels. On a canvas starting at 0 with scale 2, an
    // object at y 100 and 80 high ends at 180, which is 90; with a padding of 20 the box may start
    // at 110.
    const float below = (r.y + r.w - area.y) / scale + m_Padding;
    return std::max(m_TopOffset, below);
}

bool LevelHint::isVisible() const {
    const engine::GameObject* panel = m_Panel.get();
    // shown_ stays true after Hide, so the panel's own flag has to be asked too.
    return shown_ && panel && panel->activeSelf();
}

void LevelHint::Hide() {
    // The first touch: the player has read it, or does not need it.
    if (engine::GameObject* panel = m_Panel.get()) panel->SetActive(false);
    fingerDown_.Reset();
}

// Works everything out afresh on each call, so it can be repeated whenever the surroundings
// change. It measures both box shapes, chooses a place, then writes the text and rectangle that
// belong to it.
void LevelHint::PlaceBox() {
    engine::GameObject* panel = m_Panel.get();
    engine::UiRect* rect = panel ? panel->GetComponent<engine::UiRect>() : nullptr;
    if (!rect) return;
    const float height = lines_ * m_LineHeight + 2.0f * m_Padding;
    const engine::Canvas* canvas = panel->GetComponentInParent<engine::Canvas>();
    // Without a camera or a usable canvas scale the spots cannot be judged. The box then goes to
    // the top for now, and LateUpdate tries again while it is visible.
    placed_ = canvas && engine::Camera::main() && canvas->scaleFactor() > 0.0f;
    const glm::vec2 canvasSize = canvas ? canvas->size() : glm::vec2(0.0f);
    const engine::GameObject* clear = m_KeepClearOf.get();
    clearOfShown_ = clear && clear->activeInHierarchy();
    const float topOffset = TopOffset();
    const int sideLines = 1 + static_cast<int>(std::count(wrappedSide_.begin(), wrappedSide_.end(), '\n'));
    // The column sits in the middle of the free band. With a top offset of 100, a canvas 1000
    // high, a bottom offset of 200 and a column 300 high, the band runs from 100 to 800, so the
    // column starts at 450 - 150 = 300.
    const float sideHeight = sideLines * m_LineHeight + 2.0f * m_Padding;
    // The side column, centred between the bars.
    const float sideTop = 0.5f * (topOffset + canvasSize.y - m_BottomOffset) - 0.5f * sideHeight;

    place_ = Place::Top;
    if (placed_) {
        const float scale = canvas->scaleFactor();
        const glm::vec4 area = canvas->screenRect();
        // A box in reference pixels (left and top edges from the canvas's) on the screen.
        const auto onScreen = [&](float left, float top, float w, float h) {
            return glm::vec4(area.x + left * scale, area.y + top * scale, w * scale, h * scale);
        };
        struct Spot {
            Place place;
            bool figure;
            float props;
        };
        std::vector<Spot> spots;
        const float centredLeft = 0.5f * (canvasSize.x - m_Width);
        // Measured from the canvas top like topOffset, so both spots can go through the same
        // tests.
        const float bottomTop = canvasSize.y - m_BottomOffset - height;
        spots.push_back({Place::Top, Covered(topOffset, topOffset + height),
                         PropsCovered(onScreen(centredLeft, topOffset, m_Width, height))});
        spots.push_back({Place::Bottom, Covered(bottomTop, bottomTop + height),
                         PropsCovered(onScreen(centredLeft, bottomTop, m_Width, height))});
        // Side columns are tried only where they fit next to the centred box: a width of 600 with
        // columns of 200 and margins of 20 needs a canvas at least 1040 wide.
        if (canvasSize.x >= m_Width + 2.0f * (m_SideWidth + m_SideMargin)) {
            for (Place side : {Place::Left, Place::Right}) {
                const float left = side == Place::Left ? m_SideMargin : canvasSize.x - m_SideMargin - m_SideWidth;
                const glm::vec4 box = onScreen(left, sideTop, m_SideWidth, sideHeight);
                spots.push_back({side, FigureInside(box), PropsCovered(box)});
            }
        }
        // The first clear spot, else the free one covering least, else the top.
        const Spot* best = nullptr;
        // The strict comparison keeps the earlier spot on a tie, so the order of adding is the
        // order of preference. If top covers 300, bottom covers 120 and left has a figure, bottom
        // wins.
        for (const Spot& spot : spots)
            if (!spot.figure && (!best || spot.props < best->props)) best = &spot;
        if (best) place_ = best->place;
    }

    const bool side = place_ == Place::Left || place_ == Place::Right;
    if (engine::UiText* label = m_Label.get()) label->SetText(side ? wrappedSide_ : wrapped_);
    if (side) {
        const float x = place_ == Place::Left ? 0.0f : 1.0f;
        // Anchor and pivot share the same corner, so the position is simply the gap from the
        // canvas edge. Upwards is positive here, hence the minus on sideTop, and the right column
        // needs a negative x to move inwards.
        rect->anchorMin = rect->anchorMax = {x, 1.0f};
        rect->pivot = {x, 1.0f};
        rect->anchoredPosition = {place_ == Place::Left ? m_SideMargin : -m_SideMargin, -sideTop};
        rect->sizeDelta = {m_SideWidth, sideHeight};
        return;
    }
    const bool top = place_ == Place::Top;
    rect->anchorMin = rect->anchorMax = {0.5f, top ? 1.0f : 0.0f};
    rect->pivot = {0.5f, top ? 1.0f : 0.0f};
    rect->anchoredPosition = {0.0f, top ? -topOffset : m_BottomOffset};
    rect->sizeDelta = {m_Width, height};
}

float LevelHint::PropsCovered(const glm::vec4& box) const {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return 0.0f;
    float covered = 0.0f;
    for (const engine::MeshRenderer* r : runtime().FindAll<engine::MeshRenderer>()) {
        if (!r->isActiveAndEnabled()) continue;
        bool hazard = false;
        // The tag may sit on a parent while the mesh is on a child, so the whole chain upwards is
        // searched.
        for (const engine::Transform* t = &r->transform(); t && !hazard; t = t->parent())
            hazard = IsHazardOrProp(t->gameObject());
        // Areas are summed, so props that overlap each other count more than once. This is a score
        // for comparing spots, not an exact covered area.
        if (hazard) covered += OverlapArea(box, OnScreen(*camera, r->worldBounds()));
    }
    return covered;
}

bool LevelHint::FigureInside(const glm::vec4& box) const {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return false;
    for (const auto& [p, reach] : Figures(runtime())) {
        // Gives 0.8 for a ball and 1.9 for a standing figure.
        const float half = std::max(reach.below, reach.above) * 0.5f + 0.5f;  // about a figure's half width, and room
        engine::Bounds b;
        b.min = p - glm::vec3(half, reach.below, 0.0f);
        b.max = p + glm::vec3(half, reach.above, 0.0f);
        glm::vec4 r = OnScreen(*camera, b);
        // Grows the rectangle on all four sides: a clearance of 10 turns (100, 200, 50, 80) into
        // (90, 190, 70, 100).
        r -= glm::vec4(m_Clearance, m_Clearance, -2.0f * m_Clearance, -2.0f * m_Clearance);
        if (OverlapArea(box, r) > 0.0f) return true;
    }
    return false;
}

// Tests height only, so a figure far to the left or right still rules the band out. A box from 100
// to 260 is covered by a figure from 250 to 400, but not by one starting at 260. The division by
// the canvas scale relies on PlaceBox having checked that it is above zero.
bool LevelHint::Covered(float top, float bottom) const {
    const engine::Camera* camera = engine::Camera::main();
    const engine::GameObject* panel = m_Panel.get();
    const engine::Canvas* canvas = panel ? panel->GetComponentInParent<engine::Canvas>() : nullptr;
    if (!camera || !canvas) return false;
    const float scale = canvas->scaleFactor();
    const glm::vec4 area = canvas->screenRect();
    // Reference pixels from the canvas top of a world point.
    const auto fromTop = [&](const glm::vec3& world) { return (camera->WorldToScreenPoint(world).y - area.y) / scale; };
    for (const auto& [p, reach] : Figures(runtime())) {
        // Screen y grows downwards: the figure's top is the smaller value.
        const float figureTop = fromTop(p + glm::vec3(0.0f, reach.above, 0.0f)) - m_Clearance;
        const float figureBottom = fromTop(p - glm::vec3(0.0f, reach.below, 0.0f)) + m_Clearance;
        if (figureTop < bottom && figureBottom > top) return true;
    }
    return false;
}

const char* LevelHint::PlaceName(Place place) {
    switch (place) {
        case Place::Top: return "top";
        case Place::Bottom: return "bottom";
        case Place::Left: return "left";
        case Place::Right: return "right";
    }
    return "top";
}

// Fills each line with as many words as fit, counting bytes. With a limit of 10, "swipe to cut the
// rope" becomes "swipe to", "cut the" and "rope", since adding "cut" to the first line would make
// 12. Runs of spaces shrink to one.
std::string LevelHint::Wrap(std::string_view text, size_t lineLength) {
    std::string out;
    size_t lineStart = 0;  // where the current line begins in `out`
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ') ++i;
        size_t end = i;
        while (end < text.size() && text[end] != ' ') ++end;
        // Only trailing spaces were left, so there is no further word.
        if (end == i) break;
        const std::string_view word = text.substr(i, end - i);
        const size_t lineSoFar = out.size() - lineStart;
        // An empty line takes its word whatever the length, so a word over the limit stands whole
        // on its own line with no blank line before it.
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
