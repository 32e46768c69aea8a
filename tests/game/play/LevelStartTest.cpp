// The first lift that is meant for the level starts it: taps meant for the
// interface, and presses made before the level was loaded, start nothing.
#include <gtest/gtest.h>

#include <string>

#include "../ui/ShippedDrawScene.h"
#include "levels/GameController.h"
#include "engine/core/Ref.h"
#include "play/LevelController.h"

namespace {

using T = engine::InputEvent::Type;

struct LevelStartTest : ::testing::Test, ShippedDrawScene {
    // The middle of the lower half of the screen, clear of every widget.
    static constexpr glm::vec2 kPlayfield{300.0f, 700.0f};

    void SetUp() override { Load(1); }
    LevelController* level() const { return w.rt->FindFirst<LevelController>(); }
    glm::vec2 Centre(const std::string& path) const {
        engine::GameObject* o = At(path);
        EXPECT_NE(o, nullptr) << path;
        return o ? CentreOf(*o) : glm::vec2(0.0f);
    }
    void Push(T type, int finger, glm::vec2 at) { input.Push({type, finger, at, false}); }
};

}  // namespace

// A double click on Retry: the first click reloads the level, the second
// press goes down before the reload and comes up in the new level, where it
// neither starts play nor reloads again.
TEST_F(LevelStartTest, TheSecondClickOfADoubleClickOnRetryDoesNotStartTheNewLevel) {
    const glm::vec2 retry = Centre("Canvas/Retry");
    const engine::Ref<LevelController> before = level();
    const int attempts = GameController::Instance()->CurrentLevelAttempts();
    Push(T::Down, 0, retry);
    Frames(1);
    Push(T::Up, 0, retry);  // the click: the reload is asked for
    Push(T::Down, 0, retry);  // the second press, in the same frame
    Frames(1);
    Frames(1);  // the reload
    ASSERT_EQ(before.get(), nullptr) << "the level was reloaded";
    ASSERT_NE(level(), nullptr);
    EXPECT_EQ(GameController::Instance()->CurrentLevelAttempts(), attempts + 1);
    Push(T::Up, 0, retry);
    Frames(2);
    EXPECT_FALSE(level()->IsGameStarted()) << "the second click started the new level";
    EXPECT_EQ(GameController::Instance()->CurrentLevelAttempts(), attempts + 1) << "nor did it reload again";
}

// Any press made before a reload is the old level's: lifted in the new one,
// on the playfield, it starts nothing.
TEST_F(LevelStartTest, APressMadeBeforeAReloadStartsNothingAfterIt) {
    const glm::vec2 retry = Centre("Canvas/Retry");
    const int attempts = GameController::Instance()->CurrentLevelAttempts();
    Push(T::Down, 0, retry);
    Frames(1);
    Push(T::Up, 0, retry);
    Push(T::Down, 1, kPlayfield);  // another finger on the playfield as the reload is asked for
    Frames(2);
    ASSERT_EQ(GameController::Instance()->CurrentLevelAttempts(), attempts + 1) << "the level was reloaded";
    Push(T::Up, 1, kPlayfield);
    Frames(2);
    EXPECT_FALSE(level()->IsGameStarted()) << "a press from the old level started the new one";
    EXPECT_EQ(GameController::Instance()->CurrentLevelAttempts(), attempts + 1) << "nor did it reload again";
    Tap(kPlayfield);
    EXPECT_TRUE(level()->IsGameStarted()) << "a tap of its own starts it";
}

// Taps meant for the interface start nothing, wherever they lift; the first
// tap on the playfield starts play.
TEST_F(LevelStartTest, TapsMeantForTheInterfaceStartNothing) {
    struct Case {
        const char* name;
        std::string pressOn;  // a widget's path
        bool liftOnThePlayfield;
    } cases[] = {
        {"theSettingsButton", "Canvas/SettingsPanel/Settings", false},  // opens the panel
        {"theSettingsButtonSlidingOff", "Canvas/SettingsPanel/Settings", true},
        {"theRetryButtonSlidingOff", "Canvas/Retry", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const glm::vec2 at = Centre(c.pressOn);
        Push(T::Down, 0, at);
        Frames(1);
        if (c.liftOnThePlayfield) {
            Push(T::Move, 0, kPlayfield);
            Frames(1);
        }
        Push(T::Up, 0, c.liftOnThePlayfield ? kPlayfield : at);
        Frames(1);
        EXPECT_FALSE(level()->IsGameStarted());
    }
    // The panel the first tap opened is still open: the playfield tap that
    // folds it away is the panel's too.
    ASSERT_TRUE(At("Canvas/SettingsPanel/Entries/Backdrop")->activeSelf());
    Tap(kPlayfield);
    EXPECT_FALSE(At("Canvas/SettingsPanel/Entries/Backdrop")->activeSelf());
    EXPECT_FALSE(level()->IsGameStarted()) << "the tap that folded the panel away";
    Tap(kPlayfield);
    EXPECT_TRUE(level()->IsGameStarted());
}

// A stroke drawn on the level and lifted over the settings button ends there
// as a chain, as if lifted at its last drawn point: it starts play, and the
// button, which it never went down on, stays shut.
TEST_F(LevelStartTest, AStrokeLiftedOverTheInterfaceStillStartsPlay) {
    const glm::vec2 settings = Centre("Canvas/SettingsPanel/Settings");
    Push(T::Down, 0, {300.0f, 600.0f});
    Frames(1);
    for (glm::vec2 at : {glm::vec2(250.0f, 650.0f), glm::vec2(200.0f, 700.0f), glm::vec2(150.0f, 750.0f),
                         glm::vec2(100.0f, 800.0f), settings}) {
        Push(T::Move, 0, at);
        Frames(1);
    }
    Push(T::Up, 0, settings);
    Frames(2);
    EXPECT_TRUE(level()->IsGameStarted());
    int chains = 0;
    for (auto* root : w.rt->roots()) chains += root->name() == "SoftBody";
    EXPECT_EQ(chains, 1);
    EXPECT_FALSE(At("Canvas/SettingsPanel/Entries/Backdrop")->activeSelf()) << "the settings opened";
}
