// Text labels: rendered headless with SDL_ttf into an image that is kept until
// the text or its pixel size changes, placed by alignment, and a missing font
// is one error in the log.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "GuiScene.h"
#include "engine/gui/TextRasterizer.h"

namespace {

// Steps through the alpha bytes, at offsets 3, 7, 11 and so on, and counts those above zero. The
// byte just before each alpha is that pixel's blue one. EXPECT is used because ASSERT returns
// without a value, which a function returning int cannot do.
int InkedPixels(const engine::Image& img) {
    int n = 0;
    for (size_t i = 3; i < img.rgba.size(); i += 4)
        if (img.rgba[i] > 0) {
            ++n;
            EXPECT_EQ(img.rgba[i - 1], 255);  // white glyphs, tinted when drawn
        }
    return n;
}

TEST(GuiText, TheTextImageHasInkAndIsRemadeOnlyWhenTheTextOrSizeChanges) {
    GuiScene s;
    engine::Canvas* canvas = s.AddCanvas();
    auto* label = s.Element(&canvas->gameObject(), "World", {0, 0, 300, 80})->AddComponent<engine::UiText>();
    label->fontSize = 32;
    label->SetText("WORLD 1");
    // No frame has run yet, so the image has to be there on asking.
    const auto first = label->image();
    ASSERT_TRUE(first);
    EXPECT_GT(first->width, 60);
    EXPECT_GE(first->height, 32);
    EXPECT_LT(first->height, 64);
    ASSERT_EQ(first->rgba.size(), static_cast<size_t>(first->width * first->height * 4));
    EXPECT_GT(InkedPixels(*first), 100);

    // The render count belongs to the class and may already include other tests' work, so the
    // checks below compare with this reading instead of fixed numbers.
    const uint64_t made = engine::TextRasterizer::renderCount();
    s.Frame();
    s.Frame();
    label->color = {1, 0, 0, 0.5f};  // a tint, not a new image
    // Setting the same text again must not count as a change; together with the new colour and
    // three frames it should leave the count untouched.
    label->SetText("WORLD 1");
    s.Frame();
    // Both sides are handles to an image, so this fails for a newly made image even if its pixels
    // were identical.
    EXPECT_EQ(label->image(), first);
    EXPECT_EQ(engine::TextRasterizer::renderCount(), made);
    ASSERT_EQ(engine::DrawLists::Ui().size(), 1u);
    EXPECT_EQ(engine::DrawLists::Ui()[0].image, first);
    EXPECT_EQ(engine::DrawLists::Ui()[0].color, glm::vec4(1, 0, 0, 0.5f));

    label->SetText("WORLD 12");
    s.Frame();
    const auto second = label->image();
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    EXPECT_GT(second->width, first->width);
    EXPECT_EQ(engine::TextRasterizer::renderCount(), made + 1);

    engine::Screen::Set(1080, 1920, 60);  // twice the pixels per reference pixel
    s.Frame();
    const auto sharp = label->image();
    EXPECT_NE(sharp, second);
    EXPECT_NEAR(sharp->height, 2 * second->height, 3);

    label->SetText("");
    s.Frame();
    EXPECT_FALSE(label->image());
    EXPECT_TRUE(engine::DrawLists::Ui().empty());
    EXPECT_TRUE(s.problems.empty());
}

TEST(GuiText, AlignmentPlacesTheTextInItsRect) {
    using A = engine::UiText::Alignment;
    struct Case {
        A alignment;
        int column, row;  // 0 left/top, 1 centre, 2 right/bottom
    };
    const Case cases[] = {{A::UpperLeft, 0, 0}, {A::MiddleCenter, 1, 1}, {A::LowerRight, 2, 2},
                          {A::MiddleLeft, 0, 1}, {A::UpperRight, 2, 0}};
    GuiScene s;
    engine::Canvas* canvas = s.AddCanvas();
    auto* label = s.Element(&canvas->gameObject(), "Label", {40, 100, 400, 200})->AddComponent<engine::UiText>();
    label->SetText("Retry");
    // One label goes through all the cases, and the list must hold a single entry each time, so a
    // frame has to replace the last frame's entries.
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        label->alignment = c.alignment;
        s.Frame();
        ASSERT_EQ(engine::DrawLists::Ui().size(), 1u);
        const glm::vec4 q = engine::DrawLists::Ui()[0].rect;
        const auto img = label->image();
        EXPECT_EQ(q.z, static_cast<float>(img->width));
        EXPECT_EQ(q.w, static_cast<float>(img->height));
        // The label's rect spans x 40 to 440 and y 100 to 300. An image of 100 by 40 would start
        // at x 40, 190 or 340 and at y 100, 180 or 260, from which column and row pick one each.
        const float x[3] = {40.0f, 40.0f + (400.0f - q.z) / 2.0f, 440.0f - q.z};
        const float y[3] = {100.0f, 100.0f + (200.0f - q.w) / 2.0f, 300.0f - q.w};
        EXPECT_NEAR(q.x, x[c.column], 0.5f);
        EXPECT_NEAR(q.y, y[c.row], 0.5f);
    }
}

TEST(GuiText, AMissingFontIsOneErrorAndNoText) {
    // The path is shared by all labels, so it is set before the scene exists, and the inner block
    // ends that scene before the good font is put back.
    engine::TextRasterizer::SetFontPath("/nonexistent/fonts/NoSuchFont.ttf");
    {
        GuiScene s;
        engine::Canvas* canvas = s.AddCanvas();
        auto* a = s.Element(&canvas->gameObject(), "A", {0, 0, 100, 40})->AddComponent<engine::UiText>();
        auto* b = s.Element(&canvas->gameObject(), "B", {0, 50, 100, 40})->AddComponent<engine::UiText>();
        a->SetText("one");
        b->SetText("two");
        s.Frame();
        // A new size calls for a new image and so for the font again; after two labels and two
        // sizes the total of problems must still be one.
        b->fontSize = 50;
        s.Frame();
        EXPECT_FALSE(a->image());
        EXPECT_TRUE(engine::DrawLists::Ui().empty());
        ASSERT_EQ(s.problems.size(), 1u);
        EXPECT_THAT(s.problems[0], ::testing::HasSubstr("/nonexistent/fonts/NoSuchFont.ttf"));
    }
    // Putting the default path back serves later tests and shows that the earlier failure does not
    // stick: the new label gets its image.
    engine::TextRasterizer::SetFontPath(engine::TextRasterizer::DefaultFontPath());
    GuiScene s;
    auto* label = s.Element(&s.AddCanvas()->gameObject(), "C", {0, 0, 100, 40})->AddComponent<engine::UiText>();
    label->SetText("back");
    EXPECT_TRUE(label->image());
}

TEST(GuiText, TheRoundedFontIsTheDefaultAndASymbolItLacksComesFromTheFallback) {
    using engine::TextRasterizer;
    // The error-code overload does not throw, and a machine without the rounded font gives false,
    // which makes the fallback the expected default.
    std::error_code ec;
    const bool rounded = std::filesystem::is_regular_file(TextRasterizer::kRoundedFontPath, ec);
    EXPECT_EQ(TextRasterizer::DefaultFontPath(),
              rounded ? TextRasterizer::kRoundedFontPath : TextRasterizer::kFallbackFontPath);
    EXPECT_EQ(TextRasterizer::fontPath(), TextRasterizer::DefaultFontPath());
    EXPECT_EQ(TextRasterizer::FontFileFor("Level complete!"), TextRasterizer::fontPath());
    EXPECT_EQ(TextRasterizer::FontFileFor("WORLD 12"), TextRasterizer::fontPath());
    // The settings gear is not in the rounded font: the whole label falls back.
    EXPECT_EQ(TextRasterizer::FontFileFor("\u2699"), TextRasterizer::kFallbackFontPath);
    const auto gear = TextRasterizer::Render("\u2699", 40);
    ASSERT_TRUE(gear);
    EXPECT_GT(InkedPixels(*gear), 200);

    // Another font chosen by hand is used as it is, the fallback still
    // standing in for what it lacks.
    TextRasterizer::SetFontPath(TextRasterizer::kFallbackFontPath);
    EXPECT_EQ(TextRasterizer::FontFileFor("Retry"), TextRasterizer::kFallbackFontPath);
    TextRasterizer::SetFontPath(TextRasterizer::DefaultFontPath());
    if (rounded) {
        // The two fonts draw the same word differently.
        const auto a = TextRasterizer::Render("Retry", 32);
        TextRasterizer::SetFontPath(TextRasterizer::kFallbackFontPath);
        const auto b = TextRasterizer::Render("Retry", 32);
        // Restored before the assertion, which could leave the test early and keep the wrong font
        // for later ones.
        TextRasterizer::SetFontPath(TextRasterizer::DefaultFontPath());
        ASSERT_TRUE(a && b);
        EXPECT_TRUE(a->width != b->width || a->rgba != b->rgba);
    }
}

}  // namespace
