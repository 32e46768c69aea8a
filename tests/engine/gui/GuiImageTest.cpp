// Interface images: fill amount, the code-made shapes and images by name.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "GuiScene.h"
#include "TempDir.h"
#include "engine/core/Assets.h"
#include "engine/gui/ImageAssets.h"
#include "engine/gui/UiShapes.h"

namespace {

// Adds width times height over the quads. An overlap raises the sum and a gap lowers it, so the
// tests compare it with the area of the whole rectangle.
float Area(const std::vector<engine::UiQuad>& quads) {
    float a = 0.0f;
    for (const auto& q : quads) a += q.rect.z * q.rect.w;
    return a;
}

TEST(GuiImage, FillAmountIsClampedAndCutsTheDrawnQuadFromTheLeft) {
    struct Case {
        float set;
        float fill;
    };
    // NaN needs a case of its own because std::clamp hands it back unchanged; here it must end up
    // as 0.
    const Case cases[] = {{-0.5f, 0.0f}, {0.0f, 0.0f}, {0.25f, 0.25f}, {0.7f, 0.7f},
                          {1.0f, 1.0f},  {1.7f, 1.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    GuiScene s(1080, 1920);
    engine::Canvas* canvas = s.AddCanvas();
    engine::UiImage* bar = s.Image(&canvas->gameObject(), "Bar", {50, 100, 200, 20});  // 400 x 40 on screen
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        bar->SetFillAmount(c.set);
        EXPECT_FLOAT_EQ(bar->fillAmount(), c.fill);
        s.Frame();
        const auto& quads = engine::DrawLists::Ui();
        // An empty bar gives no quad at all, not one of zero width. Skipping the rest also keeps
        // quads[0] from being read on an empty list.
        if (c.fill == 0.0f) {
            EXPECT_TRUE(quads.empty());
            continue;
        }
        ASSERT_EQ(quads.size(), 1u);
        EXPECT_FLOAT_EQ(quads[0].rect.x, 100.0f);
        EXPECT_FLOAT_EQ(quads[0].rect.y, 200.0f);
        // Only the width follows the fill: 0.25 leaves 100 of the 400 pixels, with the left edge
        // still at 100.
        EXPECT_FLOAT_EQ(quads[0].rect.z, 400.0f * c.fill);
        EXPECT_FLOAT_EQ(quads[0].rect.w, 40.0f);
    }
}

// The texture is cut along with the quad. At 0.3 the quad is 30 wide and its right texture edge is
// 0.3; were that still 1, the whole disc would be squeezed into the narrow strip.
TEST(GuiImage, AFilledImageKeepsItsTexelsInPlace) {
    GuiScene s;
    engine::Canvas* canvas = s.AddCanvas();
    engine::UiImage* badge = s.Image(&canvas->gameObject(), "Badge", {0, 0, 100, 100});
    badge->SetImage(engine::UiShapes::Circle());
    badge->SetFillAmount(0.3f);
    s.Frame();
    ASSERT_EQ(engine::DrawLists::Ui().size(), 1u);
    const auto& q = engine::DrawLists::Ui()[0];
    EXPECT_EQ(q.image, engine::UiShapes::Circle());
    EXPECT_FLOAT_EQ(q.rect.z, 30.0f);
    EXPECT_FLOAT_EQ(q.uv.x, 0.0f);
    EXPECT_FLOAT_EQ(q.uv.z, 0.3f);
}

TEST(GuiImage, TheCircleImageIsARoundSmoothDisc) {
    const auto circle = engine::UiShapes::Circle();
    const int n = circle->width;
    ASSERT_EQ(circle->height, n);
    ASSERT_EQ(circle->rgba.size(), static_cast<size_t>(n * n * 4));
    // Pixels are stored row by row with four bytes each, and the fourth is alpha.
    auto alpha = [&](int x, int y) { return circle->rgba[(static_cast<size_t>(y) * n + x) * 4 + 3]; };
    EXPECT_EQ(alpha(n / 2, n / 2), 255);
    EXPECT_EQ(alpha(0, 0), 0);
    EXPECT_EQ(alpha(n - 1, n - 1), 0);
    EXPECT_EQ(alpha(n / 2, 0), alpha(n / 2, n - 1));
    EXPECT_EQ(alpha(0, n / 2), alpha(n - 1, n / 2));
    EXPECT_GT(alpha(n / 2, 0), 0);  // the edge pixels are partly covered
    // Its area is close to a disc's.
    double covered = 0.0;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) covered += alpha(x, y) / 255.0;
    // A disc of diameter n covers pi * n * n / 4 pixels. Its edge is pi * n long, so an allowance
    // of n / 2 comes to about a sixth of a pixel along that edge.
    EXPECT_NEAR(covered, M_PI * n * n / 4.0, n * 0.5);
}

TEST(GuiImage, TheStarImageIsAFivePointedStarPointUp) {
    const auto star = engine::UiShapes::Star();
    const int n = star->width;
    ASSERT_EQ(star->height, n);
    ASSERT_EQ(star->rgba.size(), static_cast<size_t>(n * n * 4));
    auto alpha = [&](float u, float v) {
        // Maps 0..1 to a pixel, and the clamp keeps 1.0 on the last one instead of one past it.
        const int x = std::clamp(static_cast<int>(u * n), 0, n - 1), y = std::clamp(static_cast<int>(v * n), 0, n - 1);
        return star->rgba[(static_cast<size_t>(y) * n + x) * 4 + 3];
    };
    EXPECT_EQ(alpha(0.5f, 0.5f), 255);
    for (float u : {0.0f, 0.999f})
        for (float v : {0.0f, 0.999f}) EXPECT_EQ(alpha(u, v), 0) << u << ", " << v;
    // Along each point's direction it is filled far out; half-way between two
    // points, at the same distance from the centre, it is empty.
    const glm::vec2 c(0.5f, 0.5f + 0.5f * (0.5f - 0.06f) * (1.0f - 0.809017f));
    // The star's centre lies below the middle of the image. With a radius of 0.44 the top point is
    // 0.44 above it but the lowest points only 0.44 * 0.809 = 0.356 below, so half the difference
    // moves it down to 0.542, and the star then reaches from 0.102 to 0.898.
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        // Rows count downwards, so -90 degrees points straight up. The five points follow at steps
        // of 72 degrees, with a notch 36 degrees after each.
        const float point = glm::radians(-90.0f + 72.0f * static_cast<float>(k));
        const float notch = point + glm::radians(36.0f);
        const glm::vec2 out = c + 0.36f * glm::vec2(std::cos(point), std::sin(point));
        const glm::vec2 in = c + 0.36f * glm::vec2(std::cos(notch), std::sin(notch));
        EXPECT_EQ(alpha(out.x, out.y), 255);
        EXPECT_EQ(alpha(in.x, in.y), 0);
        // The shape test must agree with the image at the same points, as both describe one star.
        EXPECT_TRUE(engine::UiShapes::InStar(out.x, out.y));
        EXPECT_FALSE(engine::UiShapes::InStar(in.x, in.y));
    }
    // Mirrored left to right, with a smooth edge.
    int partly = 0;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const int a = star->rgba[(static_cast<size_t>(y) * n + x) * 4 + 3];
            // Compares each pixel with its mirror column n - 1 - x; a difference of 2 out of 255
            // is let pass as rounding.
            EXPECT_NEAR(a, star->rgba[(static_cast<size_t>(y) * n + (n - 1 - x)) * 4 + 3], 2) << x << ", " << y;
            partly += a > 0 && a < 255;
        }
    // A hard edge would leave no partly covered pixels, while a smooth outline has more of them
    // than the image is wide.
    EXPECT_GT(partly, n);
}

TEST(GuiImage, AStarShapeIsOneQuadOfTheStarImage) {
    GuiScene s(1080, 1920);
    engine::Canvas* canvas = s.AddCanvas();
    engine::UiImage* mark = s.Image(&canvas->gameObject(), "Mark", {10, 10, 50, 50});  // 100 x 100 on screen
    mark->shape = engine::UiImage::Shape::Star;
    s.Frame();
    ASSERT_EQ(engine::DrawLists::Ui().size(), 1u);
    EXPECT_EQ(engine::DrawLists::Ui()[0].image, engine::UiShapes::Star());
    EXPECT_EQ(engine::DrawLists::Ui()[0].rect, glm::vec4(20, 20, 100, 100));
}

TEST(GuiImage, ShapesAreDrawnWithTheCircleImage) {
    GuiScene s(1080, 1920);
    engine::Canvas* canvas = s.AddCanvas();
    engine::UiImage* card = s.Image(&canvas->gameObject(), "Card", {10, 10, 200, 100});  // 400 x 200 on screen
    card->shape = engine::UiImage::Shape::RoundedRectangle;
    card->cornerRadius = 20.0f;  // 40 on screen
    s.Frame();
    // A copy, so the checks do not depend on the list that the next frame fills again.
    const auto rounded = engine::DrawLists::Ui();
    // Three rows of three: four corners, four edges and the middle.
    ASSERT_EQ(rounded.size(), 9u);
    for (const auto& q : rounded) EXPECT_EQ(q.image, engine::UiShapes::Circle());
    // The first quad is the top left corner, 40 pixels square, showing the top left quarter of the
    // circle. The last is its opposite, at 20 + 400 - 40 = 380 and 20 + 200 - 40 = 180.
    EXPECT_EQ(rounded[0].rect, glm::vec4(20, 20, 40, 40));
    EXPECT_EQ(rounded[0].uv, glm::vec4(0, 0, 0.5f, 0.5f));
    EXPECT_EQ(rounded[8].rect, glm::vec4(380, 180, 40, 40));
    EXPECT_EQ(rounded[8].uv, glm::vec4(0.5f, 0.5f, 1, 1));
    EXPECT_FLOAT_EQ(Area(rounded), 400.0f * 200.0f);

    card->SetFillAmount(0.5f);
    s.Frame();
    float right = 0.0f;
    // Looks for the furthest right edge over the whole list, so the check holds whatever order the
    // pieces come in. Half of 400 from x = 20 ends at 220.
    for (const auto& q : engine::DrawLists::Ui()) right = std::max(right, q.rect.x + q.rect.z);
    EXPECT_FLOAT_EQ(right, 220.0f);
    EXPECT_FLOAT_EQ(Area(engine::DrawLists::Ui()), 200.0f * 200.0f);

    card->SetFillAmount(1.0f);
    // 500 reference pixels would be 1000 on screen. The limit is half of 200, so the corners are
    // 100 high, the middle row has height 0 and its three quads are left out: 9 - 3 = 6.
    card->cornerRadius = 500.0f;  // limited to half the short side: a pill
    s.Frame();
    ASSERT_EQ(engine::DrawLists::Ui().size(), 6u);  // the middle row has no height left
    EXPECT_FLOAT_EQ(engine::DrawLists::Ui()[0].rect.z, 100.0f);

    // The corner radius is still 500 here and plays no part: the circle image is stretched over
    // the whole 400 x 200 as one quad.
    card->shape = engine::UiImage::Shape::Circle;
    s.Frame();
    ASSERT_EQ(engine::DrawLists::Ui().size(), 1u);
    EXPECT_EQ(engine::DrawLists::Ui()[0].image, engine::UiShapes::Circle());
    EXPECT_EQ(engine::DrawLists::Ui()[0].rect, glm::vec4(20, 20, 400, 200));
}

// Points the asset root at a temporary folder for each test. TearDown runs before the members are
// destroyed, so the cached images are dropped and the usual root is back before the folder goes.
class GuiImageFiles : public ::testing::Test {
protected:
    void SetUp() override { engine::Assets::SetRoot(dir.path()); }
    void TearDown() override {
        engine::ImageAssets::Clear();
        engine::Assets::SetRoot(HEADWAY_ASSETS_DIR);
    }
    TempDir dir;
};

TEST_F(GuiImageFiles, AnImageByNameIsReadFromItsPaletteAndRows) {
    dir.Write("images/flag.json", R"({"width": 3, "height": 2,
        "palette": {"#": [1, 0, 0, 1], ".": [0, 0, 0, 0]},
        "rows": ["#.#", ".#."]})");
    GuiScene s;
    engine::Canvas* canvas = s.AddCanvas();
    engine::UiImage* flag = s.Image(&canvas->gameObject(), "Flag", {0, 0, 30, 20});
    flag->SetImageName("images/flag.json");
    const auto img = flag->image();
    ASSERT_TRUE(img);
    ASSERT_EQ(img->width, 3);
    ASSERT_EQ(img->height, 2);
    // Four bytes per pixel from the top row down: "#.#" gives red, clear, red and ".#." gives
    // clear, red, clear.
    const std::vector<uint8_t> expected = {255, 0, 0, 255, 0, 0, 0, 0,   255, 0, 0, 255,
                                           0,   0, 0, 0,   255, 0, 0, 255, 0, 0, 0, 0};
    EXPECT_EQ(img->rgba, expected);
    s.Frame();
    ASSERT_EQ(engine::DrawLists::Ui().size(), 1u);
    // Compares the pointers, so the quad must carry the very image that the component holds.
    EXPECT_EQ(engine::DrawLists::Ui()[0].image, img);
    EXPECT_TRUE(s.problems.empty());
    // The same name is the same image.
    EXPECT_EQ(engine::ImageAssets::Load("images/flag.json"), img);
}

// A missing file, too few rows and a letter without a colour must each leave one problem, naming
// the cause and the object, and an image that is still drawn.
TEST_F(GuiImageFiles, ABadImageNameIsOneClearErrorAndAPlainImage) {
    struct Case {
        const char* file;
        // Null means that the file is not written, which makes it the missing one.
        const char* text;
        const char* says;
    };
    const Case cases[] = {
        {"images/missing.json", nullptr, "missing.json"},
        {"images/short.json", R"({"width": 2, "height": 2, "palette": {"#": [1,1,1,1]}, "rows": ["##"]})", "rows"},
        {"images/odd.json", R"({"width": 2, "height": 1, "palette": {"#": [1,1,1,1]}, "rows": ["#x"]})",
         "'x' is not in the palette"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        if (c.text) dir.Write(c.file, c.text);
        GuiScene s;
        engine::Canvas* canvas = s.AddCanvas();
        engine::UiImage* image = s.Image(&canvas->gameObject(), "Broken", {0, 0, 30, 20});
        image->SetImageName(c.file);
        EXPECT_FALSE(image->image());
        // Counted after image() has been called as well, so asking for the broken image does not
        // report the problem a second time.
        ASSERT_EQ(s.problems.size(), 1u);
        EXPECT_THAT(s.problems[0], ::testing::HasSubstr(c.says));
        EXPECT_THAT(s.problems[0], ::testing::HasSubstr("Broken"));
        s.Frame();
        ASSERT_EQ(engine::DrawLists::Ui().size(), 1u);
        // The quad is still there but without an image, so the element stays visible as a plain
        // rectangle.
        EXPECT_FALSE(engine::DrawLists::Ui()[0].image);
    }
}

}  // namespace
