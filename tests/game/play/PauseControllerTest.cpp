// Pause and the desktop keys: Escape and focus loss stop game time and show
// the pause panel, an open settings panel holds time, R retries, N goes on
// only when the result offers it, F11 asks the window for fullscreen.
#include <gtest/gtest.h>

#include "GameWorld.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "play/PauseController.h"

namespace {

struct PauseControllerTest : ::testing::Test {
    // Declared before w, so it is destroyed after the world that holds a pointer to it.
    engine::InputSystem input;
    GameWorld w;
    PauseController* pause = nullptr;
    engine::GameObject *panel = nullptr, *next = nullptr, *settings = nullptr, *entry = nullptr;

    void SetUp() override {
        w.rt->AddSystem(&input);
        panel = w.rt->CreateObject("PausePanel");
        panel->SetActive(false);
        next = w.rt->CreateObject("Next");
        next->SetActive(false);
        // The panel object itself stays active throughout; what makes it open is an active entry
        // beneath it, so the tests switch the entry.
        settings = w.rt->CreateObject("SettingsPanel");
        entry = w.rt->CreateObject("Sound", &settings->transform());
        entry->SetActive(false);
        pause = w.rt->CreateObject("Pause")->AddComponent<PauseController>();
        pause->m_PausePanel = panel;
        pause->m_NextButton = next;
        pause->m_SettingsPanel = settings;
        // Lets the controller start with its fields set before a test sends it anything.
        w.rt->Frame(0.02f);
    }
    void TearDown() override {
        // The time scale is global: a test that ends paused would otherwise leave time stopped for
        // the next one.
        engine::Time::SetTimeScale(1.0f);
        w.rt->RemoveSystem(&input);
    }
    // One full press: down, a frame, up, another frame. The controller has therefore handled the
    // key when this returns.
    void Key(engine::Key key) {
        engine::InputEvent e;
        e.type = engine::InputEvent::Type::Key;
        e.key = key;
        e.held = true;
        input.Push(e);
        w.rt->Frame(0.02f);
        e.held = false;
        input.Push(e);
        w.rt->Frame(0.02f);
    }
    // Game seconds that pass in `frames` frames of 0.02 s.
    double GameTimeOver(int frames) {
        const double from = engine::Time::time();
        for (int i = 0; i < frames; ++i) w.rt->Frame(0.02f);
        return engine::Time::time() - from;
    }
};

TEST_F(PauseControllerTest, EscapeStopsGameTimeUntilEscapeOrResume) {
    EXPECT_NEAR(GameTimeOver(10), 0.2, 1e-6);
    Key(engine::Key::Escape);
    EXPECT_TRUE(pause->isPaused());
    EXPECT_TRUE(panel->activeSelf());
    // Exactly zero, with no tolerance: a stopped clock must add nothing, not merely little.
    EXPECT_EQ(GameTimeOver(50), 0.0) << "nothing moves while paused";
    Key(engine::Key::Escape);
    EXPECT_FALSE(pause->isPaused());
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_NEAR(GameTimeOver(10), 0.2, 1e-6);
    pause->Pause();
    pause->Resume();  // the panel's Resume button
    EXPECT_NEAR(GameTimeOver(10), 0.2, 1e-6);
}

TEST_F(PauseControllerTest, LosingTheWindowsAttentionPauses) {
    engine::InputEvent lost;
    lost.type = engine::InputEvent::Type::Focus;
    // For a Focus event, held tells whether the window has the focus: false is losing it, true is
    // getting it back.
    lost.held = false;
    input.Push(lost);
    w.rt->Frame(0.02f);
    EXPECT_TRUE(pause->isPaused());
    engine::InputEvent back = lost;
    back.held = true;
    input.Push(back);
    w.rt->Frame(0.02f);
    EXPECT_TRUE(pause->isPaused()) << "coming back shows the pause panel; the player resumes";
}

TEST_F(PauseControllerTest, AnOpenSettingsPanelHoldsTimeWhileItIsOpen) {
    entry->SetActive(true);
    // The controller notices the panel during a frame, so one is spent before measuring; the same
    // goes for closing it below.
    w.rt->Frame(0.02f);
    EXPECT_EQ(GameTimeOver(20), 0.0);
    EXPECT_FALSE(panel->activeSelf()) << "held, not paused: no pause panel";
    entry->SetActive(false);
    w.rt->Frame(0.02f);
    EXPECT_NEAR(GameTimeOver(10), 0.2, 1e-6);
}

TEST_F(PauseControllerTest, F11AsksTheWindowForFullscreenOnce) {
    // The request is kept in static state, so one left over from earlier is taken away first.
    engine::Screen::TakeFullScreenToggle();
    Key(engine::Key::F11);
    EXPECT_TRUE(engine::Screen::TakeFullScreenToggle());
    // Taking the request also clears it, so one key press yields a single toggle.
    EXPECT_FALSE(engine::Screen::TakeFullScreenToggle());
}

TEST_F(PauseControllerTest, AHeldKeyIsOnePress) {
    engine::InputEvent e;
    e.type = engine::InputEvent::Type::Key;
    e.key = engine::Key::Escape;
    e.held = true;
    input.Push(e);
    w.rt->Frame(0.02f);
    // No release came in between. If this counted as a new press it would toggle the pause off
    // again, and the last check would see a running game.
    input.Push(e);  // the same key reported down again while held
    w.rt->Frame(0.02f);
    w.rt->Frame(0.02f);
    EXPECT_TRUE(pause->isPaused()) << "one press, one toggle";
}

}  // namespace
