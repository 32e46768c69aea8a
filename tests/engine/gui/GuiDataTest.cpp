// Interface components built from a template file by their registered names.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "GuiScene.h"
#include "TempDir.h"
#include "engine/core/Assets.h"
#include "engine/core/Template.h"
#include "engine/gui/ImageAssets.h"
#include "engine/gui/UiButton.h"

namespace {

// Writes an image and a template to a temporary folder, instantiates the template and checks the
// result through layout, lookup and taps, so a property that was not read from the file shows up
// as a wrong rect, text or click.
TEST(GuiData, AHudTemplateBuildsAWorkingInterface) {
    TempDir dir;
    // Set before anything is loaded, because the template and the image path inside it are looked
    // up under this root.
    engine::Assets::SetRoot(dir.path());
    dir.Write("images/dot.json", R"({"width": 1, "height": 1, "palette": {"o": [0, 1, 0, 1]}, "rows": ["o"]})");
    dir.Write("templates/Hud.json", R"({
      "name": "Hud",
      "components": [{"type": "Canvas", "referenceResolution": [540, 960], "match": 1, "sortOrder": 3}],
      "children": [
        {"name": "Bar", "components": [
          {"type": "UiRect", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
           "anchoredPosition": [0, -10], "sizeDelta": [-20, 30]},
          {"type": "UiImage", "color": [1, 1, 1, 1], "fillAmount": 1.5, "shape": "RoundedRectangle",
           "cornerRadius": 8, "raycastTarget": false}]},
        {"name": "Next", "components": [
          {"type": "UiRect", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0],
           "anchoredPosition": [0, 40], "sizeDelta": [200, 80]},
          {"type": "UiImage", "image": "images/dot.json"},
          {"type": "UiButton", "interactable": true}],
         "children": [
          {"name": "Label", "components": [
            {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
            {"type": "UiText", "text": "NEXT", "fontSize": 28, "alignment": "LowerCenter"}]}]}
      ]})");
    {
        // With match 1 the height sets the scale, 1920 / 960 = 2, so the screen numbers below are
        // twice the reference ones. The inner block ends the scene before the image cache is
        // cleared.
        GuiScene s(1080, 1920);
        engine::Assets::LoadTemplate("Hud")->Instantiate(s.rt);
        s.Frame();
        // Stops here on a load problem, since the lookups below go straight through the pointers
        // they get. The message is built only on failure, so front() is not called on an empty
        // list.
        ASSERT_TRUE(s.problems.empty()) << s.problems.front();

        auto* canvas = s.rt.FindFirst<engine::Canvas>();
        ASSERT_TRUE(canvas);
        EXPECT_EQ(canvas->sortOrder, 3);
        auto* bar = s.rt.Find("Bar")->GetComponent<engine::UiImage>();
        // The file asks for 1.5, and the value read from it is limited to 1 just as one set from
        // code.
        EXPECT_FLOAT_EQ(bar->fillAmount(), 1.0f);
        EXPECT_EQ(bar->shape, engine::UiImage::Shape::RoundedRectangle);
        // Stretched across 540 with a size delta of -20, the bar is 520 wide and starts at 10. It
        // hangs 10 below the top and is 30 high. Doubled, that is (20, 20, 1040, 60).
        EXPECT_EQ(bar->screenRect(), glm::vec4(20, 20, 1040, 60));

        engine::UiButton* next = engine::UiButton::Find("Next");
        ASSERT_TRUE(next);
        auto* image = next->gameObject().GetComponent<engine::UiImage>();
        ASSERT_TRUE(image->image());
        // Palette colours run from 0 to 1 in the file and become bytes from 0 to 255 in the image.
        EXPECT_EQ(image->image()->rgba, (std::vector<uint8_t>{0, 255, 0, 255}));
        auto* label = s.rt.Find("Label")->GetComponent<engine::UiText>();
        EXPECT_EQ(label->text(), "NEXT");
        EXPECT_EQ(label->alignment, engine::UiText::Alignment::LowerCenter);

        int clicks = 0;
        auto clicked = next->AddListener([&] { ++clicks; });
        s.Tap({540, 1920 - 2 * (40 + 40)});  // the middle of the button: 40 + 40 reference pixels up
        EXPECT_EQ(clicks, 1);
        s.Tap({540, 40});  // on the bar, which takes no hits
        EXPECT_EQ(clicks, 1);
    }
    // The image cache and the asset root are static, so both are put back before the temporary
    // folder goes away.
    engine::ImageAssets::Clear();
    engine::Assets::SetRoot(HEADWAY_ASSETS_DIR);
}

}  // namespace
