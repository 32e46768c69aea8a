// Buttons: a press is a finger down and up over the button; listeners, the
// interactable switch, lookup by object name.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "GuiScene.h"
#include "engine/gui/UiButton.h"
#include "engine/input/Fingers.h"

namespace {

// A canvas with a "Retry" button at screen (100..300, 100..180).
class GuiButtonScene : public ::testing::Test {
protected:
    // The rect is x, y, width and height from the canvas's top left corner, so 100 + 200 and 100 +
    // 80 give the far edges 300 and 180. The first listener on the button counts into clicks, so
    // it runs ahead of the listeners that the tests add later.
    void SetUp() override {
        canvas = s.AddCanvas();
        image = s.Image(&canvas->gameObject(), "Retry", {100, 100, 200, 80});
        button = image->gameObject().AddComponent<engine::UiButton>();
        counted = button->AddListener([this] { ++clicks; });
    }
    GuiScene s;
    engine::Canvas* canvas = nullptr;
    engine::UiImage* image = nullptr;
    engine::UiButton* button = nullptr;
    int clicks = 0;
    // Declared last, so it is destroyed first, while the scene, the button and the counter that
    // its listener writes to still exist.
    engine::Subscription counted;
};

// Runs a table of down and up points through finger 0, with a frame after the down and after the
// up, then repeats the good case with both in one frame.
TEST_F(GuiButtonScene, APressIsADownAndAnUpOverTheButton) {
    struct Case {
        const char* name;
        glm::vec2 down, up;
        int clicks;
    };
    // in and in2 both lie within 100..300 by 100..180, so a finger may come up at another spot of
    // the same button. out is 50 pixels past the right edge.
    const glm::vec2 in{150, 120}, in2{290, 170}, out{350, 120};
    const Case cases[] = {
        {"down and up over it", in, in2, 1},
        {"up outside", in, out, 0},
        {"down outside, up over it", out, in, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one button and one counter, so the count starts again for each.
        clicks = 0;
        s.Press(0, c.down);
        s.Frame();
        s.Release(0, c.up);
        s.Frame();
        // A second frame after the up would show a click that came late or was counted twice.
        s.Frame();
        EXPECT_EQ(clicks, c.clicks);
    }
    // Down and up within one frame count the same.
    clicks = 0;
    s.Tap(in);
    EXPECT_EQ(clicks, 1);
}

// Finger 1 holds the button while finger 0 comes up over it. If the button kept one pressed flag
// for all fingers, the up of finger 0 would complete the press of finger 1 and clicks would be 1
// too early.
TEST_F(GuiButtonScene, EachFingerPressesForItself) {
    s.Press(1, {150, 120});  // finger 1 presses the button
    s.Press(0, {400, 400});  // finger 0 goes down elsewhere ...
    s.Frame();
    s.Release(0, {150, 120});  // ... and comes up over it: not a press
    s.Frame();
    EXPECT_EQ(clicks, 0);
    s.Release(1, {160, 130});
    s.Frame();
    EXPECT_EQ(clicks, 1);
}

// A hit on a child graphic counts for the button above it in the hierarchy, while a graphic
// elsewhere in the canvas takes the tap away from it.
TEST_F(GuiButtonScene, ChildGraphicsPressTheButtonAndCoveringOnesDoNot) {
    auto* icon = s.Image(&image->gameObject(), "Icon", {10, 10, 20, 20});  // screen 110..130
    auto* label = s.Element(&image->gameObject(), "Label", {0, 0, 200, 80})->AddComponent<engine::UiText>();
    label->SetText("Retry");
    s.Tap({120, 120});  // on the icon
    // The point is beyond the icon's 110..130, so the hit passes through the label to the button's
    // own image.
    s.Tap({200, 150});  // on the label, which takes no hits
    EXPECT_EQ(clicks, 2);
    (void)icon;

    // Added to the canvas after the button, so it lies in front, and it is no child of the button.
    // The tap stops at it and the count stays at 2.
    auto* cover = s.Image(&canvas->gameObject(), "Popup", {0, 0, 540, 960});
    s.Tap({200, 150});
    EXPECT_EQ(clicks, 2);
    cover->raycastTarget = false;
    s.Tap({200, 150});
    EXPECT_EQ(clicks, 3);
}

// Click() reports whether the click happened and runs the listeners before it returns, which is
// why the count is checked without a frame in between.
TEST_F(GuiButtonScene, OnlyALiveInteractableButtonClicks) {
    EXPECT_TRUE(button->Click());
    EXPECT_EQ(clicks, 1);

    // The switch stops both ways in, the finger and the direct call, so the count stays at 1.
    button->interactable = false;
    s.Tap({150, 120});
    EXPECT_FALSE(button->Click());
    EXPECT_EQ(clicks, 1);
    button->interactable = true;

    // Turned off between down and up: no press, and none left over afterwards.
    s.Press(0, {150, 120});
    // This frame delivers the down while the button is still active, so a press has really begun
    // before the object is turned off.
    s.Frame();
    image->gameObject().SetActive(false);
    s.Release(0, {150, 120});
    s.Frame();
    EXPECT_FALSE(button->Click());
    image->gameObject().SetActive(true);
    // The new down is away from the button and the up is over it. Had the earlier press survived
    // the switch off, this up would complete it and clicks would be 2.
    s.Press(0, {400, 400});
    s.Release(0, {150, 120});
    s.Frame();
    EXPECT_EQ(clicks, 1);
}

// A listener drops its own subscription while the button is going through its listeners. The one
// behind it must still run in that same click, and the dropped one must be gone at the next.
TEST_F(GuiButtonScene, ListenersMayGoAwayDuringAClick) {
    std::vector<std::string> calls;
    // Captures by reference because once is assigned only after AddListener returns, and the
    // listener needs that finished subscription to reset it.
    engine::Subscription once = button->AddListener([&] {
        calls.push_back("once");
        once.Reset();
    });
    auto after = button->AddListener([&] { calls.push_back("after"); });
    s.Tap({150, 120});
    s.Tap({150, 120});
    EXPECT_THAT(calls, ::testing::ElementsAre("once", "after", "after"));
    EXPECT_EQ(clicks, 2);
}

// The second listener destroys the button's object in the middle of the click. The third must
// still run, so the click cannot depend on the button being there to the end. Both local
// subscriptions outlive the button as well.
TEST_F(GuiButtonScene, AButtonDestroyedByItsOwnClickFinishesTheClickAndStopsListening) {
    int later = 0;
    auto destroys = button->AddListener([this] { s.rt.DestroyImmediate(&image->gameObject()); });
    auto counts = button->AddListener([&] { ++later; });
    // Taken after the button exists, so its two finger listeners are part of the number and the
    // difference after the tap is exactly 2.
    const size_t before = engine::Fingers::listenerCount();
    s.Tap({150, 120});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(later, 1);  // the click began with it
    EXPECT_EQ(engine::Fingers::listenerCount(), before - 2);  // its down and up listeners
    // From the first tap on, button and image point to a destroyed object, so the remaining checks
    // use just the counters and the lookup.
    s.Tap({150, 120});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(later, 1);
    EXPECT_EQ(engine::UiButton::Find("Retry"), nullptr);
}

TEST(GuiButtonFind, FindsTheLiveButtonOnAnObjectOfThatName) {
    // The scene lives in an inner block so that it is torn down before the count is compared again
    // at the end.
    const size_t listenersBefore = engine::Fingers::listenerCount();
    {
        GuiScene s;
        engine::Canvas* canvas = s.AddCanvas();
        auto make = [&](const char* name) {
            return s.Element(&canvas->gameObject(), name, {0, 0, 10, 10})->AddComponent<engine::UiButton>();
        };
        engine::UiButton* retry = make("Retry");
        // Made before the live button of the same name, so a lookup that stopped at the first
        // matching name would fail here.
        engine::UiButton* hiddenSkip = make("Skip");
        engine::UiButton* skip = make("Skip");
        engine::UiButton* next = make("Next");
        engine::UiButton* settings = make("Settings");
        hiddenSkip->gameObject().SetActive(false);
        next->gameObject().SetActive(false);
        // This turns off the component and leaves its object active, unlike the two cases above
        // it.
        settings->SetEnabled(false);
        s.rt.CreateObject("Home");  // no button on it

        EXPECT_EQ(engine::UiButton::Find("Retry"), retry);
        EXPECT_EQ(engine::UiButton::Find("Skip"), skip);
        EXPECT_EQ(engine::UiButton::Find("Next"), nullptr);
        EXPECT_EQ(engine::UiButton::Find("Settings"), nullptr);
        EXPECT_EQ(engine::UiButton::Find("Home"), nullptr);
        next->gameObject().SetActive(true);
        EXPECT_EQ(engine::UiButton::Find("Next"), next);
        // No frame runs between this and the lookup, so an object marked for destruction must
        // already be skipped.
        s.rt.Destroy(&retry->gameObject());
        EXPECT_EQ(engine::UiButton::Find("Retry"), nullptr);
        // Shows that the buttons did add listeners; otherwise the equal counts after the block
        // would prove nothing.
        EXPECT_GT(engine::Fingers::listenerCount(), listenersBefore);
    }
    // Buttons stop listening to the fingers when they go.
    EXPECT_EQ(engine::Fingers::listenerCount(), listenersBefore);
}

}  // namespace
