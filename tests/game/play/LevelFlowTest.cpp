/*
 * Drives LevelController from level load to win, loss, retry or skip, in a small scene put
 * together by hand. Load stores the attempt figures, installs the level and runs one frame, during
 * which a scene factory fills the fixture's pointers. The tests then push taps or raise events
 * through EventManager, advance game time with fixed frames, and read the outcome from the panels,
 * the settings store and the entries engine::Recorder has gathered. Since the pointers belong to
 * the loaded scene, Load has to come before any use of them. The hint and confetti tests extend
 * the same fixture with a prompt, a reason line or a particle manager.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>

#include "EffectManagers.h"
#include "LevelScene.h"
#include "characters/Head.h"
#include "characters/HeadlessBody.h"
#include "engine/gui/UiText.h"
#include "framework/LossCause.h"
#include "drawing/InkBar.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/UiImage.h"
#include "engine/input/InputSystem.h"
#include "engine/core/Time.h"
#include "play/LevelController.h"

using Velmo::Settings::Events;
using Velmo::Tech::EventManager;

namespace {
// A level scene with a level controller, an ink bar and result panels.
struct LevelFlowTest : ::testing::Test {
    GameWorld w;
    engine::InputSystem input;
    // These pointers do not own anything: the scene factory overwrites them whenever it runs, so
    // after a reload they refer to the new scene's objects.
    LevelController* lc = nullptr;
    InkBar* ink = nullptr;
    engine::GameObject *success = nullptr, *failure = nullptr, *skip = nullptr, *button = nullptr;
    std::vector<engine::GameObject*> stars;

    void SetUp() override { w.rt->AddSystem(&input); }
    // input is declared after w and so destroyed before it; taking it out here keeps the runtime
    // from holding a pointer to a dead system.
    void TearDown() override { w.rt->RemoveSystem(&input); }

    // The stored attempts and seconds belong to level 1, hence the 1 at the end of both keys. They
    // are written before the scene loads, so the controller finds them when it comes up.
    void Load(std::shared_ptr<LevelConfig> level, int attemptsStored = 1, int timeStored = 0) {
        engine::SettingsStore::Get().SetInt("KEY_CURRENT_LEVEL_ATTEMPTS1", attemptsStored);
        engine::SettingsStore::Get().SetInt("KEY_CURRENT_LEVEL_ATTEMPT_TIME1", timeStored);
        LevelSceneConfig cfg;
        cfg.levels = {level};
        cfg.constant = ShippedGameConstant();
        InstallLevelScene(w, cfg);
        // cfg is captured by value so that the factory does not depend on Load's locals, which are
        // gone when a later reload builds the scene again. The fixture is captured by pointer so
        // that its members can be refilled.
        auto factory = [this, cfg](engine::Runtime& rt, int) {
            InstallLevelSceneObjects(rt, cfg);
            auto* canvas = rt.CreateObject("Canvas");
            canvas->AddComponent<engine::Canvas>();
            button = rt.CreateObject("Retry", &canvas->transform());
            button->AddComponent<engine::UiImage>();  // covers the whole screen
            button->SetActive(false);
            auto* bar = rt.CreateObject("InkBar", &canvas->transform());
            // Inactive while it is being wired: the InkBar first becomes active with its progress
            // image already set.
            bar->SetActive(false);
            auto* progress = rt.CreateObject("Progress", &bar->transform())->AddComponent<engine::UiImage>();
            // The image must not count as interface under a finger, or the taps meant for the
            // playfield could land on it.
            progress->raycastTarget = false;
            ink = bar->AddComponent<InkBar>();
            ink->m_ImageProgress = progress;
            bar->SetActive(true);
            success = rt.CreateObject("Success");
            failure = rt.CreateObject("Failure");
            skip = rt.CreateObject("Skip");
            for (auto* o : {success, failure, skip}) o->SetActive(false);
            stars.clear();
            // One star object for each of the three thresholds. They sit under the success panel,
            // so they cannot be seen before it is, and start inactive so that a lit star is the
            // controller's doing.
            for (int i = 0; i < 3; ++i) {
                stars.push_back(rt.CreateObject("Star", &success->transform()));
                stars.back()->SetActive(false);
            }
            auto* go = rt.CreateObject("LevelController");
            // As with the ink bar, the object stays inactive until its fields are filled, so the
            // controller does not come alive with null panels.
            go->SetActive(false);
            lc = go->AddComponent<LevelController>();
            lc->m_LevelSuccess = success;
            lc->m_LevelFailure = failure;
            lc->m_SkipButton = skip;
            lc->m_InkBar = ink;
            lc->m_LevelCompleteStars = {stars[0], stars[1], stars[2]};
            go->SetActive(true);
        };
        w.rt->SetSceneFactory(factory);
        w.rt->LoadScene(0);
        // The frame completes the load; when Load returns, the pointers are valid and the tests
        // may use them at once.
        w.rt->Frame(0.02);
    }
    // Press and lift are queued together and handled in one frame, so a tap costs 0.02 s of game
    // time.
    void Tap(glm::vec2 at) {
        input.Push({engine::InputEvent::Type::Down, 0, at, true});
        input.Push({engine::InputEvent::Type::Up, 0, at, true});
        w.rt->Frame(0.02);
    }
    // Adds 1 for each entry whose name matches. The recorder keeps entries until it is cleared, so
    // the count covers everything since the last Clear, not just the latest step.
    int Haptics(const char* name) const {
        int n = 0;
        for (auto& h : engine::Recorder::Category("haptics")) n += h["name"] == name;
        return n;
    }
    // Shares its name with the Events enum. Events::OnGameOver still finds the enum inside the
    // fixture, because lookup before :: ignores functions, but a plain Events there means this
    // method.
    int Events(const char* name) const {
        int n = 0;
        for (auto& e : engine::Recorder::Category("analytics")) n += e.value("name", "") == name;
        return n;
    }
};
}  // namespace

TEST_F(LevelFlowTest, TheFirstLiftOffTheInterfaceStartsTheGameOnce) {
    Load(SimpleLevel());
    int starts = 0;
    auto counting = EventManager::StartListening(Events::OnGameStart, [&](const std::any&) { ++starts; });
    // The button covers the screen, so the same point is interface while it is active and
    // playfield once it is not.
    button->SetActive(true);
    Tap({270, 480});  // over the interface: nothing
    EXPECT_FALSE(lc->IsGameStarted());
    button->SetActive(false);
    Tap({270, 480});
    // A second lift after the start must not raise OnGameStart again, which is why starts is
    // compared with exactly 1.
    Tap({100, 100});
    EXPECT_TRUE(lc->IsGameStarted());
    EXPECT_EQ(starts, 1);
}

TEST_F(LevelFlowTest, StarsAreEarnedAboveTheirThresholdsAndThePanelFollows) {
    struct Case {
        float fill;
        // With thresholds 0.2, 0.3 and 0.5 a star needs more than its threshold: 0.35 passes two,
        // 0.3 passes just the first, 0.2 passes none and 0.51 passes all three.
        int stars;
    } cases[] = {{0.35f, 2}, {0.3f, 1}, {0.2f, 0}, {0.51f, 3}, {1.0f, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fill);
        // Drops the entries of the previous case, so the haptic counts below belong to this one.
        engine::Recorder::Clear();
        auto level = SimpleLevel();
        level->starConfigs = {0.2f, 0.3f, 0.5f};
        level->inkLength = 10;
        Load(level);
        // Uses up the rest of the ink: for a fill of 0.35, 6.5 of the 10 units go and 3.5 remain.
        ink->RegisterInkLength(10.0f * (1.0f - c.fill));
        ink->m_ImageProgress->SetFillAmount(0.0f);  // the bar is only a picture: the ink decides
        const double over = engine::Time::time();
        EventManager::TriggerEvent(Events::OnGameOver, true);
        EXPECT_EQ(lc->StarsShown(), c.stars);
        EXPECT_EQ(Haptics("Failure"), 1);
        // Brackets the panel's delay: still hidden 1.4 s after the game is over, shown by 1.6 s.
        w.Run(1.4, 0.02f);
        EXPECT_FALSE(success->activeSelf());
        w.Run(0.2, 0.02f);
        EXPECT_TRUE(success->activeSelf());
        EXPECT_FALSE(failure->activeSelf());
        while (engine::Time::time() - over < 2.6) w.rt->Frame(0.02);
        // One impact per star shown. The wait to 2.6 s leaves room for the third, which would come
        // at about 2.5 s if the quarter-second spacing checked below goes on.
        EXPECT_EQ(Haptics("MediumImpact"), c.stars);
        if (c.stars == 2) {
            auto h = engine::Recorder::Category("haptics");
            std::vector<double> at;
            for (auto& e : h)
                if (e["name"] == "MediumImpact") at.push_back(e["time"].get<double>() - over);
            // Stars can appear only on a frame, so the tolerance is a little over one 0.02 s
            // frame.
            EXPECT_NEAR(at[0], 2.0, 0.021);
            EXPECT_NEAR(at[1], 2.25, 0.021);
        }
    }
}

using LevelFlowDeathTest = LevelFlowTest;

// Event payloads of the wrong type are bugs in the code that raised them: the
// game stops there with the reason.
TEST_F(LevelFlowDeathTest, APayloadOfTheWrongTypeAbortsWithTheEventsContract) {
    // In this style the child process runs the test again from its start up to the death
    // statement, so Load is repeated there, instead of relying on a bare fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* name;
        // Written out in full because a plain Events inside the fixture names its counting method,
        // which hides the enum.
        Velmo::Settings::Events event;
        std::any payload;
        const char* message;
    } cases[] = {
        {"game over with a number", Events::OnGameOver, std::any(1), "OnGameOver carries whether the level was won"},
        {"goal reached with a flag", Events::OnTargetReachedGoal, std::any(true),
         "OnTargetReachedGoal carries the HeadlessBody that reached its goal"},
    };
    // One Load serves both cases: the abort happens in a child process, so this process's level is
    // left untouched by the events.
    Load(SimpleLevel());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The expected text is a regular expression; the .* skips whatever the assertion prints
        // between its prefix and the message.
        EXPECT_DEATH(EventManager::TriggerEvent(c.event, c.payload), std::string("assertion failed: .*") + c.message);
    }
}

// Levels are checked when they are loaded; one made in code without the check
// and won with too few star thresholds is a bug, not a data error.
TEST_F(LevelFlowDeathTest, WinningALevelThatSkippedItsStarCheckAborts) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto level = SimpleLevel();
    level->starConfigs = {0.2f, 0.3f};
    Load(level);
    // Compares addresses: the controller must be using this very object, or the shortened
    // threshold list would not be the one under test.
    ASSERT_EQ(GameController::Instance()->CurrentLevelConfig(), level.get());
    EXPECT_DEATH(EventManager::TriggerEvent(Events::OnGameOver, true), "assertion failed: .*three star thresholds");
}

// No frame runs between the events and the first checks, so the loss has to be written while the
// event is handled: the stored attempts go from 1 to 2 straight away. The win that follows must
// change neither the result nor the stars.
TEST_F(LevelFlowTest, OnlyTheFirstGameOverCountsAndALossIsRecordedAtOnce) {
    Load(SimpleLevel());
    EventManager::TriggerEvent(Events::OnGameOver, false);
    EventManager::TriggerEvent(Events::OnGameOver, true);
    EXPECT_FALSE(lc->IsLevelSuccesful());
    EXPECT_EQ(engine::SettingsStore::Get().GetInt("KEY_CURRENT_LEVEL_ATTEMPTS1", -1), 2);
    EXPECT_EQ(lc->StarsShown(), 0);
    w.Run(1.6, 0.02f);
    EXPECT_TRUE(failure->activeSelf());
    EXPECT_FALSE(success->activeSelf());
}

TEST_F(LevelFlowTest, TwoPairsWinOnlyWhenBothBodiesReported) {
    auto level = SimpleLevel();
    level->hasSecondHeadBody = true;
    level->headBodyName2 = GameConstant::HeadBodyName::BoyWithCap;
    level->headTransformConfig2.position = {2, 4, 0};
    level->bodyTransformConfig2.position = {-4, 0.25f, 0};
    Load(level);
    w.rt->Frame(0.02);  // first frames: the pair count is read
    auto bodies = w.rt->FindAll<HeadlessBody>();
    ASSERT_EQ(bodies.size(), 2u);
    EventManager::TriggerEvent(Events::OnTargetReachedGoal, bodies[0]);
    // The same body reporting twice counts as one of the two, so the game must still be running
    // afterwards.
    EventManager::TriggerEvent(Events::OnTargetReachedGoal, bodies[0]);
    EXPECT_FALSE(lc->IsGameOver());
    EventManager::TriggerEvent(Events::OnTargetReachedGoal, bodies[1]);
    EXPECT_TRUE(lc->IsGameOver());
    EXPECT_TRUE(lc->IsLevelSuccesful());
}

TEST_F(LevelFlowTest, TheSkipButtonComesForAStuckPlayerOnly) {
    struct Case {
        int attempts, time;
        float inkLeft;
        // The first case meets every condition at its edge; each of the others misses one. Two
        // attempts are too few, exactly 20 s is not long enough, and 95% of the ink left means the
        // player has hardly drawn.
        bool shown;
    } cases[] = {{3, 21, 0.9f, true}, {2, 100, 0.5f, false}, {3, 20, 0.5f, false}, {5, 60, 0.95f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.attempts) + " attempts, " + std::to_string(c.time) + " s");
        auto level = SimpleLevel();
        level->inkLength = 10;
        Load(level, c.attempts, c.time);
        ink->RegisterInkLength(10.0f * (1.0f - c.inkLeft));
        // The picture is given the opposite share on purpose. With 0.95 left it shows 0.05, so a
        // controller that read the image would offer the button in the last case and fail.
        ink->m_ImageProgress->SetFillAmount(1.0f - c.inkLeft);  // the bar is only a picture: the ink decides
        // Brackets the button's delay: hidden after 4.9 s, decided by 5.1 s.
        w.Run(4.9, 0.02f);
        EXPECT_FALSE(skip->activeSelf());
        w.Run(0.2, 0.02f);
        EXPECT_EQ(skip->activeSelf(), c.shown);
    }
}

TEST_F(LevelFlowTest, RetryNextAndSkipRecordReportAndReload) {
    Load(SimpleLevel());
    EventManager::TriggerEvent(Events::OnGameOver, true);
    // The reload takes effect in the next frame, and the factory then points lc at the new
    // controller, which is the one SkipLevel is called on below.
    lc->ReloadLevel();  // a win followed by retry: the level starts over
    w.rt->Frame(0.02);
    // A win does not add an attempt, so the count is still the 1 that Load stored; a loss would
    // have made it 2.
    EXPECT_EQ(engine::SettingsStore::Get().GetInt("KEY_CURRENT_LEVEL_ATTEMPTS1", -1), 1);
    EXPECT_EQ(Events("LevelRetried:Level-1"), 1);
    EXPECT_EQ(GameController::Instance()->CurrentLevelNumber(), 1);

    lc->SkipLevel();
    w.rt->Frame(0.02);
    // Skipping reports under the same name, with the number of the level being left, so the count
    // rises to 2. The level number moves on to 2 although the configuration holds a single level.
    EXPECT_EQ(Events("LevelRetried:Level-1"), 2);
    EXPECT_EQ(GameController::Instance()->CurrentLevelNumber(), 2);
}


namespace {
// A "Stuck? Retry" prompt and a loss-reason line wired to the controller.
struct LevelFlowHintsTest : LevelFlowTest {
    engine::GameObject* prompt = nullptr;
    engine::UiText* reason = nullptr;
    Head* head = nullptr;
    // The prompt and the reason line are set after the controller is already running, so it has to
    // look at these fields when it needs them. The factory does not create them, so a fresh load
    // must go through this method again to have them wired.
    void LoadWithHints(std::shared_ptr<LevelConfig> level) {
        Load(std::move(level));
        prompt = w.rt->CreateObject("StuckPrompt");
        prompt->SetActive(false);
        reason = w.rt->CreateObject("Reason")->AddComponent<engine::UiText>();
        // Text that no loss produces: the case without a cause expects an empty line, which proves
        // that the controller cleared it.
        reason->SetText("placeholder");
        lc->m_StuckPrompt = prompt;
        lc->m_LossReason = reason;
        head = w.rt->FindFirst<Head>();
        ASSERT_NE(head, nullptr);
    }
    // Returns the seconds waited, whether or not the prompt came. A value near the limit can mean
    // it did not, so callers check the prompt itself before trusting the time.
    double RunUntilShown(double limit) {
        const double from = engine::Time::time();
        while (!prompt->activeSelf() && engine::Time::time() - from < limit) w.rt->Frame(0.02);
        return engine::Time::time() - from;
    }
};
}  // namespace

TEST_F(LevelFlowHintsTest, AHeadAtRestForFourSecondsOfPlayBringsTheStuckPrompt) {
    LoadWithHints(SimpleLevel());
    w.Run(10.0, 0.02f);  // before play starts a waiting head is not stuck
    EXPECT_FALSE(prompt->activeSelf());
    Tap({100, 100});
    ASSERT_TRUE(lc->IsGameStarted());
    // The head drops onto the platform and lies there.
    const double shownAfter = RunUntilShown(10.0);
    ASSERT_TRUE(prompt->activeSelf());
    EXPECT_GT(shownAfter, LevelController::STUCK_SECONDS);
    // The extra 1.5 s covers the fall and settling, during which the head is not yet at rest.
    EXPECT_LT(shownAfter, LevelController::STUCK_SECONDS + 1.5);
    // Moving again takes it away; the end of the attempt too.
    head->transform().SetPosition(head->transform().position() + glm::vec3(1.0f, 0.5f, 0.0f));
    w.rt->Frame(0.02);
    EXPECT_FALSE(prompt->activeSelf());
    RunUntilShown(10.0);
    ASSERT_TRUE(prompt->activeSelf());
    // The prompt must go while the event is handled, since no frame runs before the check.
    EventManager::TriggerEvent(Events::OnGameOver, false);
    EXPECT_FALSE(prompt->activeSelf());
}

TEST_F(LevelFlowHintsTest, AHeadStillRollingIsNotStuck) {
    LoadWithHints(SimpleLevel());
    Tap({100, 100});
    // Gives the head time to land, so the drift added below is its main movement.
    w.Run(1.0, 0.02f);
    const double from = engine::Time::time();
    // About 400 frames at 0.01 units each, 4 units in all. The check sits inside the loop so that
    // a prompt flashing up for a single frame is caught too.
    while (engine::Time::time() - from < 8.0) {
        // Half a unit a second along the platform, as a slow roll.
        head->transform().SetPosition(head->transform().position() + glm::vec3(0.01f, 0.0f, 0.0f));
        w.rt->Frame(0.02);
        ASSERT_FALSE(prompt->activeSelf()) << "at " << engine::Time::time() - from << " s";
    }
}

TEST_F(LevelFlowHintsTest, TheLossPanelSaysWhy) {
    struct Case {
        // No value stands for a loss raised as a bare OnGameOver, without a cause.
        std::optional<Velmo::Settings::LossCause> cause;
        const char* text;
    } cases[] = {{Velmo::Settings::LossCause::Spikes, "The head hit the spikes."},
                 {Velmo::Settings::LossCause::OutOfPlayArea, "The head left the level."},
                 {Velmo::Settings::LossCause::Rock, "A rock hit the body."},
                 {Velmo::Settings::LossCause::NoWinZone, "She went through a no-win zone."},
                 {std::nullopt, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        LoadWithHints(SimpleLevel());
        if (c.cause) {
            Velmo::Settings::RaiseLoss(*c.cause);
        } else {
            EventManager::TriggerEvent(Events::OnGameOver, false);
        }
        // Read straight after the loss: the text is set with the event, not when the delayed panel
        // appears.
        EXPECT_EQ(reason->text(), c.text);
    }
}

struct ConfettiCase {
    bool twoPairs;
    // An index into the bodies in FindAll's order, so it must be 0 when there is one pair.
    int completing;  // which body reports last
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the struct's own
// namespace; without it a failing case is printed as raw bytes.
void PrintTo(const ConfettiCase& c, std::ostream* os) {
    *os << (c.twoPairs ? "two pairs, body " : "one pair, body ") << c.completing;
}
// Takes WithParamInterface rather than TestWithParam, because LevelFlowTest already derives from
// ::testing::Test and a second copy of that base would be ambiguous.
class WinConfetti : public LevelFlowTest, public ::testing::WithParamInterface<ConfettiCase> {};

TEST_P(WinConfetti, BurstsAboveTheBodyThatCompletedTheLevel) {
    const ConfettiCase c = GetParam();
    auto level = SimpleLevel();
    if (c.twoPairs) {
        level->hasSecondHeadBody = true;
        level->headBodyName2 = GameConstant::HeadBodyName::BoyWithCap;
        level->headTransformConfig2.position = {2, 4, 0};
        level->bodyTransformConfig2.position = {-4, 0.25f, 0};
    }
    Load(level);
    // Added after Load so that it lands in the loaded scene; the frame that follows lets it start
    // before any body reports.
    AddParticleManager(*w.rt, {Particles::Confetti});
    w.rt->Frame(0.02);
    auto bodies = w.rt->FindAll<HeadlessBody>();
    ASSERT_EQ(bodies.size(), c.twoPairs ? 2u : 1u);
    HeadlessBody* last = bodies[c.completing];
    // Every other body reports first, so the event for the last one is what wins. With one pair
    // this loop raises nothing.
    for (HeadlessBody* b : bodies)
        if (b != last) EventManager::TriggerEvent(Events::OnTargetReachedGoal, b);
    EXPECT_TRUE(engine::Recorder::Category("particles").empty()) << "no confetti before the win";
    EventManager::TriggerEvent(Events::OnTargetReachedGoal, last);
    ASSERT_TRUE(lc->IsLevelSuccesful());
    auto particles = engine::Recorder::Category("particles");
    ASSERT_EQ(particles.size(), 1u);
    EXPECT_EQ(particles[0]["name"], "Confetti");
    const glm::vec3 feet = last->transform().position();
    const auto& at = particles[0]["position"];
    EXPECT_NEAR(at[0].get<float>(), feet.x, 1e-4f);
    EXPECT_NEAR(at[1].get<float>(), feet.y + LevelController::CONFETTI_HEIGHT, 1e-4f);
    EXPECT_NEAR(at[2].get<float>(), feet.z, 1e-4f);
    // A fixed figure beside the check against CONFETTI_HEIGHT: lowering that constant would still
    // pass the line above but fail here.
    EXPECT_GT(at[1].get<float>(), feet.y + 1.8f) << "over the body's head, not inside it";
}

// The empty prefix leaves the suite name bare. The lambda's names must be unique and alphanumeric;
// {true, 1} becomes TwoPairsBody1.
INSTANTIATE_TEST_SUITE_P(, WinConfetti,
                         ::testing::Values(ConfettiCase{false, 0}, ConfettiCase{true, 0}, ConfettiCase{true, 1}),
                         [](const auto& info) {
                             return std::string(info.param.twoPairs ? "TwoPairsBody" : "OnePairBody") +
                                    std::to_string(info.param.completing);
                         });
