// Mouse and touch reports of the window turned into the engine's finger
// events: numbering, window pixels, and what is dropped.
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/PointerTranslator.h"

using engine::InputEvent;
using engine::PointerTranslator;
using Type = engine::InputEvent::Type;

namespace {

// Positions are compared to a thousandth of a pixel because touch coordinates are fractions
// multiplied by the window size in floats.
void Expect(const InputEvent& e, Type type, int finger, glm::vec2 at, bool fromMouse) {
    EXPECT_EQ(e.type, type);
    EXPECT_EQ(e.finger, finger);
    EXPECT_NEAR(e.screen.x, at.x, 1e-3f);
    EXPECT_NEAR(e.screen.y, at.y, 1e-3f);
    EXPECT_EQ(e.fromMouse, fromMouse);
}

// Moves and releases count only between a press and its release, so seven calls leave three
// events, and the Down keeps the place of the first press, (20, 30).
TEST(RenderPointer, MouseIsFingerZeroAndMovesOnlyWhileHeld) {
    PointerTranslator p;
    std::vector<InputEvent> out;
    p.MouseMove({10, 10}, out);
    p.MouseUp({10, 10}, out);
    EXPECT_TRUE(out.empty()) << "a hovering mouse is no finger";
    p.MouseDown({20, 30}, out);
    p.MouseDown({21, 30}, out);  // a second button press while held adds nothing
    p.MouseMove({25, 40}, out);
    p.MouseUp({26, 41}, out);
    p.MouseMove({50, 50}, out);
    ASSERT_EQ(out.size(), 3u);
    Expect(out[0], Type::Down, 0, {20, 30}, true);
    Expect(out[1], Type::Move, 0, {25, 40}, true);
    Expect(out[2], Type::Up, 0, {26, 41}, true);
}

// The ids 101, 202 and 303 map to small finger numbers: 101 gets 0 and 202 gets 1, lifting 101
// frees 0, and 303 takes it while 202 keeps 1.
TEST(RenderPointer, TouchesTakeTheLowestFreeNumberInWindowPixels) {
    PointerTranslator p;
    std::vector<InputEvent> out;
    const glm::vec2 window{540, 960};
    p.FingerDown(101, {0.5f, 0.25f}, window, out);
    p.FingerDown(202, {0.1f, 0.9f}, window, out);
    p.FingerUp(101, {0.5f, 0.3f}, window, out);
    p.FingerDown(303, {1.0f, 1.0f}, window, out);  // takes number 0 again
    p.FingerMove(202, {0.2f, 0.8f}, window, out);
    p.FingerMove(999, {0.2f, 0.8f}, window, out);  // never went down
    p.FingerUp(999, {0.2f, 0.8f}, window, out);
    ASSERT_EQ(out.size(), 5u);
    // Fractions become pixels through the window size: 0.5 * 540 = 270 and 0.25 * 960 = 240.
    Expect(out[0], Type::Down, 0, {270, 240}, false);
    Expect(out[1], Type::Down, 1, {54, 864}, false);
    Expect(out[2], Type::Up, 0, {270, 288}, false);
    Expect(out[3], Type::Down, 0, {540, 960}, false);
    Expect(out[4], Type::Move, 1, {108, 768}, false);
    EXPECT_EQ(p.touchCount(), 2u);
}

TEST(RenderPointer, LosingFocusLiftsEverythingWhereItWas) {
    PointerTranslator p;
    std::vector<InputEvent> out;
    p.MouseDown({5, 6}, out);
    p.MouseMove({7, 8}, out);
    p.FingerDown(7, {0.5f, 0.5f}, {100, 200}, out);
    out.clear();
    p.ReleaseAll(out);
    ASSERT_EQ(out.size(), 2u);
    // The lift is reported at the last known place, (7, 8) from the move and not (5, 6) from the
    // press. Mouse and touch both carry finger 0 here, so only fromMouse tells the two apart.
    Expect(out[0], Type::Up, 0, {7, 8}, true);
    Expect(out[1], Type::Up, 0, {50, 100}, false);
    EXPECT_FALSE(p.mouseHeld());
    EXPECT_EQ(p.touchCount(), 0u);
    out.clear();
    // With nothing held any more, a second release adds no events.
    p.ReleaseAll(out);
    EXPECT_TRUE(out.empty());
}

}  // namespace
