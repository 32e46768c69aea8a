// Interface layout: rect-transform anchors, pivots and offsets in reference
// pixels (y up), scaled from the canvas's reference resolution to the screen.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "GuiScene.h"

namespace {

// Anchors, pivot and offsets have y pointing up, while the expected rect has y pointing down from
// the top of the screen.
struct RectCase {
    const char* name;
    glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    glm::vec4 expected;  // screen rect at the reference resolution, origin top left
};

// The size delta is added to the span between the anchors: stretched over 540x960, -40 and -100
// give 500x860, centred at (20, 50). In the last row the pivot sits at the bottom left and moves
// up from 480 to 460, so the top edge is at 460 - 50 = 410.
const RectCase kRects[] = {
    {"centred default", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}, {220, 430, 100, 100}},
    {"top left corner", {0, 1}, {0, 1}, {0, 1}, {10, -20}, {50, 60}, {10, 20, 50, 60}},
    {"bottom right corner", {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {80, 40}, {450, 910, 80, 40}},
    {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -100}, {20, 50, 500, 860}},
    {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, -30}, {0, 120}, {0, 30, 540, 120}},
    {"pivot at bottom left, moved up", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 20}, {100, 50}, {270, 410, 100, 50}},
};

void Apply(engine::UiRect* r, const RectCase& c) {
    r->anchorMin = c.anchorMin;
    r->anchorMax = c.anchorMax;
    r->pivot = c.pivot;
    r->anchoredPosition = c.anchoredPosition;
    r->sizeDelta = c.sizeDelta;
}

// Compares within a thousandth of a pixel, as the scaling leaves small float errors, and names the
// case and the component that differ.
void ExpectRect(const glm::vec4& actual, const glm::vec4& expected, const std::string& what) {
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-3f) << what << " component " << i;
}

TEST(GuiLayout, AnchorsPivotsAndOffsetsAtTheReferenceSizeAndDoubledOnA1080Screen) {
    // At twice the reference size the scale is 2, so one table serves both screens with its
    // expected rects multiplied.
    for (int factor : {1, 2}) {
        GuiScene s(540 * factor, 960 * factor);
        engine::Canvas* canvas = s.AddCanvas();
        EXPECT_FLOAT_EQ(canvas->scaleFactor(), static_cast<float>(factor));
        for (const RectCase& c : kRects) {
            auto* r = s.rt.CreateObject(c.name, &canvas->transform())->AddComponent<engine::UiRect>();
            Apply(r, c);
            // No frame has run, so the rect is worked out when it is asked for, from the values
            // set just before.
            ExpectRect(r->screenRect(), c.expected * static_cast<float>(factor),
                       std::string(c.name) + " x" + std::to_string(factor));
        }
    }
}

TEST(GuiLayout, ChildrenLayOutInTheirParentsRectThroughPlainGroups) {
    GuiScene s(1080, 1920);
    engine::Canvas* canvas = s.AddCanvas();
    auto* panel = s.rt.CreateObject("Panel", &canvas->transform())->AddComponent<engine::UiRect>();
    // Picks the stretched row by its index, so the numbers below depend on the order of the table.
    Apply(panel, kRects[3]);  // (20, 50, 500, 860) in reference pixels
    engine::GameObject* group = s.rt.CreateObject("Group", &panel->transform());  // no UiRect: fills the panel
    auto* half = s.rt.CreateObject("RightHalf", &group->transform())->AddComponent<engine::UiRect>();
    half->anchorMin = {0.5f, 0.0f};
    half->anchorMax = {1.0f, 1.0f};
    half->sizeDelta = {0, 0};
    // The panel runs from 20 to 520, so its right half starts at 270 and is 250 wide, with the
    // panel's full height.
    ExpectRect(half->screenRect(), glm::vec4(270, 50, 250, 860) * 2.0f, "right half");
    auto* button = s.rt.CreateObject("Button", &half->transform())->AddComponent<engine::UiRect>();
    button->anchorMin = button->anchorMax = {0.5f, 0.0f};
    button->pivot = {0.5f, 0.0f};
    button->anchoredPosition = {0, 10};
    button->sizeDelta = {100, 40};
    // Bottom centre of the right half, 10 up: x 395 - 50, bottom edge 960 - 50 - 10.
    ExpectRect(button->screenRect(), glm::vec4(345, 860, 100, 40) * 2.0f, "button");
}

TEST(GuiLayout, TheCanvasScaleMatchesWidthHeightOrABlend) {
    struct Case {
        float match;
        float scale;
    };
    // A square 1080 screen against 540x960: 2 by width, 1.125 by height.
    for (const Case c : {Case{0.0f, 2.0f}, Case{1.0f, 1.125f}, Case{0.5f, 1.5f}}) {
        GuiScene s(1080, 1080);
        engine::Canvas* canvas = s.AddCanvas();
        // The blend is geometric: halfway between 2 and 1.125 is the square root of 2.25, which is
        // 1.5. A plain average would give 1.5625 and fail.
        canvas->match = c.match;
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f) << c.match;
        EXPECT_NEAR(canvas->size().x, 1080.0f / c.scale, 1e-2f);
        auto* r = s.rt.CreateObject("Centre", &canvas->transform())->AddComponent<engine::UiRect>();
        const float side = 100.0f * c.scale;
        // A new UiRect is 100 by 100 about the centre of its parent, so on screen it stays around
        // (540, 540) and just its side follows the scale.
        ExpectRect(r->screenRect(), {540 - side / 2, 540 - side / 2, side, side}, "match " + std::to_string(c.match));
    }
}

TEST(GuiLayout, TransformScaleScalesAboutThePivotWithTheChildren) {
    GuiScene s;
    engine::Canvas* canvas = s.AddCanvas();
    // The badge keeps its top left corner at (10, 20) under any scale, since that is its pivot,
    // and grows to 100 * 2 by 50 * 3.
    engine::GameObject* badge = s.Element(&canvas->gameObject(), "Badge", {10, 20, 100, 50});
    badge->transform().SetLocalScale({2.0f, 3.0f, 1.0f});  // pivot is the top left corner
    engine::GameObject* inner = s.rt.CreateObject("Inner", &badge->transform());
    auto* innerRect = inner->AddComponent<engine::UiRect>();
    innerRect->anchorMin = {0, 0};
    innerRect->anchorMax = {1, 1};
    innerRect->sizeDelta = {-20, -10};  // 10 and 5 in from each side, before scaling
    ExpectRect(badge->GetComponent<engine::UiRect>()->screenRect(), {10, 20, 200, 150}, "badge");
    // Before scaling the inner rect is 80x40 at (10, 5) within the badge. Scaled about the badge's
    // corner it starts at 10 + 10 * 2 = 30 and 20 + 5 * 3 = 35 and measures 160x120.
    ExpectRect(innerRect->screenRect(), {30, 35, 160, 120}, "inner");

    auto* centred = s.rt.CreateObject("Pop", &canvas->transform())->AddComponent<engine::UiRect>();
    centred->transform().SetLocalScale({0.5f, 0.5f, 1.0f});
    // Here the pivot is the centre (270, 480), so half of 100 leaves 25 on each side, starting at
    // (245, 455).
    ExpectRect(centred->screenRect(), {245, 455, 50, 50}, "half size about the centre");
}

}  // namespace
