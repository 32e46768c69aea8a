// A canvas on screens of other shapes: the expanding scale that keeps the
// whole reference layout on screen, and the safe area it can keep to.
#include <gtest/gtest.h>

#include <ostream>

#include "GuiScene.h"
#include "engine/gui/UiLayout.h"
#include "engine/gui/UiRaycaster.h"

namespace {

// The expected scale is the smaller of width / 540 and height / 960. For 432x960 that is min(0.8,
// 1) = 0.8, and for 960x540 it is min(1.78, 0.5625) = 0.5625.
struct ShapeCase {
    int width, height;
    float expandScale;  // screen pixels per reference pixel of a 540x960 layout
};
// GoogleTest finds this by argument lookup, so a failure shows the parameter as 540x960 and not as
// raw bytes. It has to stay in the namespace of ShapeCase.
void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.width << "x" << c.height; }

class GuiCanvasShape : public ::testing::TestWithParam<ShapeCase> {};

// Checks the scale and the canvas size, then places one element by the top left corner and one by
// the bottom right, and expects their margins to scale with the canvas.
TEST_P(GuiCanvasShape, ExpandFitsTheWholeReferenceLayoutAnchoredToTheEdges) {
    const ShapeCase c = GetParam();
    GuiScene s(c.width, c.height);
    engine::Canvas* canvas = s.AddCanvas();
    canvas->scaleMode = engine::Canvas::ScaleMode::Expand;
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), c.expandScale);
    // The smaller ratio leaves one side at its reference length and the other at least as long:
    // 800x800 at 0.8333 gives 960x960. The small allowance is for float rounding.
    EXPECT_GE(canvas->size().x, 540.0f - 1e-3f);
    EXPECT_GE(canvas->size().y, 960.0f - 1e-3f);
    // Corner elements of the reference layout land in the screen's corners, whole.
    engine::GameObject& root = canvas->gameObject();
    engine::GameObject* topLeft = s.Element(&root, "TopLeft", {16, 60, 100, 52});
    engine::GameObject* bottomRight = s.Element(&root, "BottomRight", {0, 0, 120, 48});
    auto* r = bottomRight->GetComponent<engine::UiRect>();
    // Anchors and pivot all sit at the bottom right, as y points up here. The negative x offset
    // then moves the element left from the edge and the positive y offset moves it up.
    r->anchorMin = r->anchorMax = r->pivot = glm::vec2(1.0f, 0.0f);
    r->anchoredPosition = {-20.0f, 24.0f};
    const glm::vec4 tl = engine::UiLayout::PlacementOf(*topLeft).rect;
    EXPECT_NEAR(tl.x, 16.0f * c.expandScale, 1e-3f);
    EXPECT_NEAR(tl.y, 60.0f * c.expandScale, 1e-3f);
    EXPECT_NEAR(tl.z, 100.0f * c.expandScale, 1e-3f);
    // Placement rects have y pointing down, so x + z is the right edge and y + w the bottom one.
    // On 1080x1920 they are 1080 - 40 = 1040 and 1920 - 48 = 1872.
    const glm::vec4 br = engine::UiLayout::PlacementOf(*bottomRight).rect;
    EXPECT_NEAR(br.x + br.z, c.width - 20.0f * c.expandScale, 1e-2f);
    EXPECT_NEAR(br.y + br.w, c.height - 24.0f * c.expandScale, 1e-2f);
    // Matching the width alone (the old way) shrinks the layout below 960 in landscape.
    canvas->scaleMode = engine::Canvas::ScaleMode::MatchWidthOrHeight;
    // On 960x540 the width alone gives a scale of 1.78, which leaves a canvas only 540 / 1.78 =
    // 303.75 reference pixels high.
    canvas->match = 0.0f;
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), c.width / 540.0f);
}

INSTANTIATE_TEST_SUITE_P(, GuiCanvasShape,
                         ::testing::Values(ShapeCase{540, 960, 1.0f}, ShapeCase{432, 960, 0.8f},
                                           ShapeCase{450, 1050, 450.0f / 540.0f}, ShapeCase{800, 800, 800.0f / 960.0f},
                                           ShapeCase{960, 540, 0.5625f}, ShapeCase{1260, 540, 0.5625f},
                                           ShapeCase{1080, 1920, 2.0f}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, hence
                             // 540by960 here although PrintTo writes an x.
                             return std::to_string(info.param.width) + "by" + std::to_string(info.param.height);
                         });

TEST(GuiCanvasSafeArea, ACanvasThatFitsItLaysOutAndTakesTouchesInsideIt) {
    GuiScene s(432, 960);
    // The insets are top, bottom, left and right. On 432x960 the area starts at (10, 90) and
    // measures 432 - 10 - 6 = 416 by 960 - 90 - 40 = 830.
    engine::Screen::SetSafeArea({90.0f, 40.0f, 10.0f, 6.0f});
    engine::Canvas* canvas = s.AddCanvas();
    canvas->scaleMode = engine::Canvas::ScaleMode::Expand;
    canvas->fitSafeArea = true;
    const glm::vec4 area = canvas->screenRect();
    EXPECT_EQ(area, glm::vec4(10.0f, 90.0f, 416.0f, 830.0f));
    // The expanding scale is worked out from the safe area and not from the screen: min(0.770,
    // 0.865), so the width decides.
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), std::min(416.0f / 540.0f, 830.0f / 960.0f));
    engine::UiImage* button = s.Image(&canvas->gameObject(), "Corner", {0, 0, 100, 50});
    s.Frame();
    const glm::vec4 r = engine::UiLayout::PlacementOf(button->gameObject()).rect;
    EXPECT_NEAR(r.x, 10.0f, 1e-3f);
    EXPECT_NEAR(r.y, 90.0f, 1e-3f);
    EXPECT_EQ(engine::UiRaycaster::Raycast({r.x + 5.0f, r.y + 5.0f}), button);
    EXPECT_EQ(engine::UiRaycaster::Raycast({5.0f, 5.0f}), nullptr) << "under the notch: nothing there";
    // Another canvas keeps the whole screen.
    engine::Canvas* full = s.AddCanvas("Full");
    EXPECT_EQ(full->screenRect(), glm::vec4(0.0f, 0.0f, 432.0f, 960.0f));
    // The insets are static state shared by the tests, so they are put back to zero. The canvas
    // follows at once, without a frame.
    engine::Screen::SetSafeArea({});
    EXPECT_EQ(canvas->screenRect(), glm::vec4(0.0f, 0.0f, 432.0f, 960.0f));
}

TEST(GuiCanvasSafeArea, InsetsAreCleanedAndNeverLeaveLessThanAPixel) {
    GuiScene s(200, 100);
    // The negative top and the NaN bottom both become 0. Left and right together ask for 300 of
    // the 200 pixels, so the width would be -100 and is held at 1, while the height stays at the
    // full 100.
    engine::Screen::SetSafeArea({-5.0f, std::numeric_limits<float>::quiet_NaN(), 150.0f, 150.0f});
    EXPECT_EQ(engine::Screen::safeArea(), glm::vec4(0.0f, 0.0f, 150.0f, 150.0f));
    const glm::vec4 r = engine::Screen::safeRect();
    EXPECT_EQ(r.x, 150.0f);
    EXPECT_EQ(r.z, 1.0f);
    EXPECT_EQ(r.w, 100.0f);
    // Clears the shared insets so that later tests get the whole screen again.
    engine::Screen::SetSafeArea({});
}

}  // namespace
