/*
 * Drives the game manager through scene loads and checks level progress, stored settings,
 * switches, coins and the template table. A test puts its starting values into the settings store,
 * fills in a LevelSceneConfig and calls Load, in that order, because the manager reads stored
 * values as it is created and as the scene loads. Reload then loads the scene again under the same
 * manager, which shows what carries over from one attempt to the next. The last test swaps in
 * recording steps to pin down their order within a scene load.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "LevelScene.h"
#include "LogCapture.h"
#include "engine/core/Time.h"
#include "framework/Constants.h"
#include "framework/GameManagerHooks.h"
#include "play/LevelBuilder.h"

using Velmo::Settings::Constants;

namespace {
struct GameManagerTest : ::testing::Test {
    GameWorld w;
    // Stored values that a test wants in force must be written before this call. The config is
    // taken by value, so filling in the default constant does not change the caller's copy.
    GameController* Load(LevelSceneConfig cfg) {
        if (!cfg.constant) cfg.constant = ShippedGameConstant();
        InstallLevelScene(w, cfg);
        w.rt->LoadScene(0);
        w.rt->Frame(0.1f);
        return GameController::Instance();
    }
    // The manager survives this, so a pointer returned by Load stays good and shows the newly
    // loaded values.
    void Reload() {
        w.rt->LoadScene(0);
        w.rt->Frame(0.1f);
    }
    // Runs until `seconds` after the current attempt began.
    void RunUntilAttemptAge(GameController* gc, double seconds) {
        while (engine::Time::time() - gc->LevelStartTime() < seconds - 1e-6) w.rt->Frame(0.1f);
    }
    // Declared after w because members are initialised in that order: the world is built before
    // the store is fetched.
    engine::SettingsStore& store = engine::SettingsStore::Get();
};
}  // namespace

TEST_F(GameManagerTest, ResolvedLevelNumberWrapsOntoTheCatalogue) {
    // A counter up to max comes back unchanged; past it the numbers run round from loop to max.
    // With 50 levels looping from 2 that is a round of 49: 51 gives 2, 99 gives 2 + 48 = 50, and
    // 100 gives 2 again. The last case is a catalogue of one level, where any counter lands on 1.
    struct Case {
        int counter, max, loop, expected;
    } cases[] = {{1, 50, 2, 1}, {50, 50, 2, 50}, {51, 50, 2, 2}, {52, 50, 2, 3},
                 {99, 50, 2, 50}, {100, 50, 2, 2}, {4, 3, 1, 1}, {1000000, 1, 1, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(GameController::GetResolvedLevelNumber(c.counter, c.max, c.loop), c.expected)
            << c.counter << " of " << c.max << " looping from " << c.loop;
}

TEST_F(GameManagerTest, LoopLevelsFromOutsideTheCatalogueIsRefused) {
    // Level 6 is past the 5 in the catalogue, so the loop start is needed and must lie from 1 to
    // 5. The values 6 and 0 are the nearest ones outside at either end.
    EXPECT_THROW(GameController::GetResolvedLevelNumber(6, 5, 6), std::invalid_argument);
    EXPECT_THROW(GameController::GetResolvedLevelNumber(6, 5, 0), std::invalid_argument);
    // In range the wrap is not needed, so the value does not matter.
    EXPECT_EQ(GameController::GetResolvedLevelNumber(5, 5, 9), 5);

    // In the game the scene load logs the problem and builds no level.
    store.SetInt(Constants::KEY_CURRENT_LEVEL_NULBER, 9);
    // Stored level 9 is past the 3 entries, which forces the wrap, and a loop start of 7 is not
    // among them.
    LevelSceneConfig cfg;
    cfg.levels = Catalogue(3);
    cfg.loopLevelsFrom = 7;
    Load(cfg);
    EXPECT_EQ(w.rt->Find("LEVEL"), nullptr);
    auto errors = w.Messages(engine::LogLevel::Error);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.back().find("loopLevelsFrom is 7"), std::string::npos) << errors.back();
}

TEST_F(GameManagerTest, FreshStoreStartsAtLevelOneWithSwitchesOn) {
    LevelSceneConfig cfg;
    cfg.levels = Catalogue(3);
    auto* gc = Load(cfg);
    EXPECT_EQ(gc->CurrentLevelNumber(), 1);
    // Attempts count from 1, so the first try at a level is already attempt 1, while its time
    // starts at 0.
    EXPECT_EQ(gc->CurrentLevelAttempts(), 1);
    EXPECT_EQ(gc->CurrentLevelAttemptsTime(), 0);
    EXPECT_TRUE(gc->CanPlaySound());
    EXPECT_TRUE(gc->CanPlayHaptik());
    ASSERT_NE(gc->CurrentLevelConfig(), nullptr);
    // The catalogue's ink lengths tell its entries apart: level 1 has 100, level 2 has 101, and so
    // on.
    EXPECT_EQ(gc->CurrentLevelConfig()->inkLength, 100.0f);
}

TEST_F(GameManagerTest, LossThenRetryStoresAttemptsAndTime) {
    store.SetInt(Constants::KEY_CURRENT_LEVEL_NULBER, 3);
    LevelSceneConfig cfg;
    cfg.levels = Catalogue(5);
    auto* gc = Load(cfg);
    ASSERT_EQ(gc->CurrentLevelNumber(), 3);

    RunUntilAttemptAge(gc, 12.7);
    gc->LevelComplete(false);
    // The loss raises the attempts from 1 to 2. The number at the end of the key is the level
    // counter.
    EXPECT_EQ(store.GetInt("KEY_CURRENT_LEVEL_ATTEMPTS3", -1), 2);
    // 12.7 s is stored as 12: the time is cut to whole seconds, not rounded.
    EXPECT_EQ(store.GetInt("KEY_CURRENT_LEVEL_ATTEMPT_TIME3", -1), 12);

    RunUntilAttemptAge(gc, 15.2);
    gc->LevelRetriedWithoutCompletion();
    // A retry without completion adds time but no attempt.
    EXPECT_EQ(store.GetInt("KEY_CURRENT_LEVEL_ATTEMPTS3", -1), 2);
    // 15.2 s is cut to 15 and added to the stored 12, which makes 27.
    EXPECT_EQ(store.GetInt("KEY_CURRENT_LEVEL_ATTEMPT_TIME3", -1), 27);

    Reload();
    EXPECT_EQ(gc->CurrentLevelAttempts(), 2);
    EXPECT_EQ(gc->CurrentLevelAttemptsTime(), 27);
    // What was saved is on disk too.
    engine::SettingsStore reread;
    // A second store object reads the file afresh, so values held only in the live store's memory
    // could not satisfy the check.
    reread.Open(w.dir / "settings.json");
    EXPECT_EQ(reread.GetInt("KEY_CURRENT_LEVEL_ATTEMPT_TIME3", -1), 27);
}

TEST_F(GameManagerTest, WinThenNextAdvancesAndReplayResets) {
    store.SetInt(Constants::KEY_CURRENT_LEVEL_NULBER, 3);
    LevelSceneConfig cfg;
    cfg.levels = Catalogue(5);
    auto* gc = Load(cfg);
    RunUntilAttemptAge(gc, 4.0);
    gc->LevelComplete(true);
    EXPECT_EQ(gc->CurrentLevelNumber(), 4);
    EXPECT_EQ(store.GetInt(Constants::KEY_CURRENT_LEVEL_NULBER, -1), 4);
    // The counter has moved on to 4, but the attempt and its time are stored under level 3, the
    // one just played.
    EXPECT_EQ(store.GetInt("KEY_CURRENT_LEVEL_ATTEMPTS3", -1), 2);
    EXPECT_EQ(store.GetInt("KEY_CURRENT_LEVEL_ATTEMPT_TIME3", -1), 4);
    // The default of -1 would show a key that was never written, so the 0 means a coin count was
    // stored.
    EXPECT_EQ(store.GetInt(Constants::KEY_COIN_COUNT, -1), 0);
    Reload();
    EXPECT_EQ(gc->CurrentLevelNumber(), 4);
    // Nothing is stored for level 4 yet, so its attempts start at 1 and do not continue those of
    // level 3.
    EXPECT_EQ(gc->CurrentLevelAttempts(), 1);
    EXPECT_EQ(gc->CurrentLevelConfig()->inkLength, 103.0f);

    // Replaying a won level: its counters start again, the number stays.
    gc->LevelRetriedAfterCompletion();
    EXPECT_EQ(store.GetInt("KEY_CURRENT_LEVEL_ATTEMPTS4", -1), 1);
    EXPECT_EQ(store.GetInt("KEY_CURRENT_LEVEL_ATTEMPT_TIME4", -1), 0);
    EXPECT_EQ(gc->CurrentLevelNumber(), 4);
}

// Each case is a fresh start of the game: the check runs when the game manager is made.
TEST(GameManagerStart, AStoredLevelOutsideTheCounterRangeIsACorruptFile) {
    // Valid counters run from 1 to MAX_LEVEL_NUMBER. These values take zero, a negative number,
    // the first one above the range and the largest 32-bit int.
    for (int stored : {0, -5, Constants::MAX_LEVEL_NUMBER + 1, 2147483647}) {
        SCOPED_TRACE(stored);
        GameWorld world;
        auto& store = engine::SettingsStore::Get();
        store.SetInt(Constants::KEY_CURRENT_LEVEL_NULBER, stored);
        // A second setting that differs from its default. If only the level were put right, the
        // sound would still be off after the load.
        store.SetInt(Constants::KEY_CAN_PLAY_SOUND, 0);
        // Saved so that there is a file on disk to set aside as settings.json.bak.
        ASSERT_TRUE(store.Save());
        // Declared before the capture, which writes into it, so the list outlives its writer.
        std::vector<LogLine> log;
        LogCapture capture(log);
        LevelSceneConfig cfg;
        cfg.levels = Catalogue(3);
        cfg.constant = ShippedGameConstant();
        InstallLevelScene(world, cfg);
        world.rt->LoadScene(0);
        world.rt->Frame(0.1f);
        auto* gc = GameController::Instance();
        ASSERT_NE(gc, nullptr);
        EXPECT_EQ(gc->CurrentLevelNumber(), 1);
        EXPECT_TRUE(gc->CanPlaySound());  // the whole file is set aside, not only the level
        const auto warnings = MessagesAt(log, engine::LogLevel::Warning);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("stored level " + std::to_string(stored)), std::string::npos) << warnings[0];
        for (const auto& e : MessagesAt(log, engine::LogLevel::Error))
            EXPECT_EQ(e.find("settings"), std::string::npos) << e;  // nothing failed to save
        EXPECT_TRUE(std::filesystem::exists(world.dir / "settings.json.bak"));
    }
}

TEST_F(GameManagerTest, TheLevelCounterStopsAtItsLargestNumber) {
    store.SetInt(Constants::KEY_CURRENT_LEVEL_NULBER, Constants::MAX_LEVEL_NUMBER);
    LevelSceneConfig cfg;
    cfg.levels = Catalogue(3);
    auto* gc = Load(cfg);
    ASSERT_EQ(gc->CurrentLevelNumber(), Constants::MAX_LEVEL_NUMBER);
    // A win normally adds one to the counter; at the largest number it stays put, so the stored
    // value never leaves the range that the start-up check accepts.
    gc->LevelComplete(true);
    EXPECT_EQ(gc->CurrentLevelNumber(), Constants::MAX_LEVEL_NUMBER);
    EXPECT_EQ(store.GetInt(Constants::KEY_CURRENT_LEVEL_NULBER, -1), Constants::MAX_LEVEL_NUMBER);
    Reload();
    // Even the largest counter wraps onto one of the 3 entries, so a level is still found.
    EXPECT_NE(gc->CurrentLevelConfig(), nullptr);
}

TEST_F(GameManagerTest, PerLevelKeysUseTheUnresolvedCounter) {
    store.SetInt(Constants::KEY_CURRENT_LEVEL_NULBER, 51);
    store.SetInt("KEY_CURRENT_LEVEL_ATTEMPTS51", 4);
    // A decoy: counter 51 plays level 2 of this catalogue. If the keys used the resolved number,
    // the attempts would read 9 instead of 4.
    store.SetInt("KEY_CURRENT_LEVEL_ATTEMPTS2", 9);
    LevelSceneConfig cfg;
    cfg.levels = Catalogue(50);
    auto* gc = Load(cfg);
    EXPECT_EQ(gc->CurrentLevelNumber(), 51);
    EXPECT_EQ(gc->CurrentLevelAttempts(), 4);
    EXPECT_EQ(gc->CurrentLevelConfig()->inkLength, 101.0f);  // entry 1: level 2
    gc->LevelComplete(true);
    // The win adds one to the 4 attempts stored under 51, and the decoy under 2 stays at 9.
    EXPECT_EQ(store.GetInt("KEY_CURRENT_LEVEL_ATTEMPTS51", -1), 5);
    EXPECT_EQ(store.GetInt(Constants::KEY_CURRENT_LEVEL_NULBER, -1), 52);
    EXPECT_EQ(store.GetInt("KEY_CURRENT_LEVEL_ATTEMPTS2", -1), 9);
}

TEST_F(GameManagerTest, OverrideIndexForcesItsLevelEvenAfterAWin) {
    LevelSceneConfig cfg;
    cfg.levels = Catalogue(8);
    cfg.overideLevelIndex = 5;
    auto* gc = Load(cfg);
    EXPECT_EQ(gc->CurrentLevelNumber(), 5);
    // Loading with an override also writes the index into the store. It counts from 1, so 5 picks
    // the entry with ink 104.
    EXPECT_EQ(store.GetInt(Constants::KEY_CURRENT_LEVEL_NULBER, -1), 5);
    EXPECT_EQ(gc->CurrentLevelConfig()->inkLength, 104.0f);
    gc->LevelComplete(true);
    // The win still moves the counter on to 6; the next load puts the override's 5 back.
    EXPECT_EQ(store.GetInt(Constants::KEY_CURRENT_LEVEL_NULBER, -1), 6);
    Reload();
    EXPECT_EQ(gc->CurrentLevelNumber(), 5);
    EXPECT_EQ(store.GetInt(Constants::KEY_CURRENT_LEVEL_NULBER, -1), 5);
}

TEST_F(GameManagerTest, OverrideLevelIsBuiltWhateverTheCounter) {
    store.SetInt(Constants::KEY_CURRENT_LEVEL_NULBER, 2);
    auto special = SimpleLevel();
    special->inkLength = 7;
    LevelSceneConfig cfg;
    cfg.levels = Catalogue(3);
    cfg.overrideLevel = special;
    auto* gc = Load(cfg);
    // Compared by address: the level in use is the very object given in the config, not a
    // catalogue entry.
    EXPECT_EQ(gc->CurrentLevelConfig(), special.get());
    gc->LevelComplete(true);
    // The counter goes on as usual, from 2 to 3, though the override decides what is played.
    EXPECT_EQ(store.GetInt(Constants::KEY_CURRENT_LEVEL_NULBER, -1), 3);
    Reload();
    EXPECT_EQ(gc->CurrentLevelConfig(), special.get());
}

TEST_F(GameManagerTest, HapticsObeyTheSwitchAndTheDevice) {
    LevelSceneConfig cfg;
    cfg.levels = Catalogue(1);
    auto* gc = Load(cfg);
    gc->PlayHaptic(HapticKind::MediumImpact);
    gc->SetCanPlayHaptik(false);
    EXPECT_EQ(store.GetInt(Constants::KEY_CAN_PLAY_HAPTIC, -1), 0);
    gc->PlayHaptic(HapticKind::Failure);
    gc->SetCanPlayHaptik(true);
    // From here on the device alone keeps haptics out: the switch is on again, yet neither of the
    // next two calls leaves a record.
    engine::Haptics::SetDevice(std::make_unique<engine::DesktopHaptics>());
    gc->PlayHaptic(HapticKind::HeavyImpact);
    gc->PlayTansientHaptic(0.5f, 0.5f);
    auto played = engine::Recorder::Category("haptics");
    // Four calls leave one record. The second was stopped by the switch, the last two by the
    // device.
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0]["name"], "MediumImpact");
}

TEST_F(GameManagerTest, SwitchesAreReadAtCreation) {
    // Both go into the store before Load, since a value written after the manager is made would
    // not reach its switches.
    store.SetInt(Constants::KEY_CAN_PLAY_SOUND, 0);
    store.SetInt(Constants::KEY_CAN_PLAY_HAPTIC, 7);  // anything but 1 is off
    LevelSceneConfig cfg;
    cfg.levels = Catalogue(1);
    auto* gc = Load(cfg);
    EXPECT_FALSE(gc->CanPlaySound());
    EXPECT_FALSE(gc->CanPlayHaptik());
}

TEST_F(GameManagerTest, CoinSubscribersHearEachWriteOnce) {
    LevelSceneConfig cfg;
    cfg.levels = Catalogue(1);
    auto* gc = Load(cfg);
    gc->SetCoinCount(3);  // no subscriber: silently set
    std::vector<int> heard;
    engine::Subscription coins = gc->AddCoinListener([&](int c) { heard.push_back(c); });
    gc->SetCoinCount(5);
    // Dropping the subscription ends the calls: of the writes 3, 5 and 6 only the 5 is heard,
    // while the count itself still ends at 6.
    coins.Reset();
    gc->SetCoinCount(6);
    EXPECT_EQ(heard, std::vector<int>{5});
    EXPECT_EQ(gc->CoinCount(), 6);
}

TEST_F(GameManagerTest, AMissingPaletteManagerStopsTheSceneLoadWithAnError) {
    // The failed load is logged and does not throw out of Load, so the test looks for a missing
    // level object and an error naming the manager.
    LevelSceneConfig cfg;
    cfg.levels = Catalogue(1);
    cfg.withPaletteManager = false;
    Load(cfg);
    EXPECT_EQ(w.rt->Find("LEVEL"), nullptr);
    auto errors = w.Messages(engine::LogLevel::Error);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.back().find("PaletteManager"), std::string::npos);
}

TEST_F(GameManagerTest, TemplatesTableTakesTheLaterOfTwoEntries) {
    auto constant = std::make_shared<GameConstant>();
    auto head = engine::Assets::LoadTemplate("BoyWithCap_Head");
    auto body = engine::Assets::LoadTemplate("BoyWithCap_Body");
    auto platform = engine::Assets::LoadTemplate("StaticPlatform1");
    // JellyMan is listed twice, first with the platform as both parts, so a lookup that kept the
    // earlier entry would show at once. JellyMan2 is not listed, and asking for it throws instead
    // of returning null.
    constant->HeadBodyPairs = {{GameConstant::HeadBodyName::BoyWithCap, head, body},
                               {GameConstant::HeadBodyName::JellyMan, platform, platform},
                               {GameConstant::HeadBodyName::JellyMan, head, body}};
    LevelSceneConfig cfg;
    cfg.levels = Catalogue(1);
    cfg.constant = constant;
    auto* gc = Load(cfg);
    EXPECT_EQ(gc->HeadFor(GameConstant::HeadBodyName::JellyMan), head);
    EXPECT_EQ(gc->BodyFor(GameConstant::HeadBodyName::JellyMan), body);
    EXPECT_THROW(gc->HeadFor(GameConstant::HeadBodyName::JellyMan2), std::out_of_range);
}

namespace {
// Puts stand-ins for the steps the game hands the game manager, and puts the
// game's own back afterwards.
struct StepLog {
    static std::vector<std::string>& Lines() {
        static std::vector<std::string> lines;
        return lines;
    }
    // Copied by the member initialiser, before the constructor's body changes the hooks.
    Velmo::Tech::GameManagerHooks saved = Velmo::Tech::GameManagerHooks::Get();
    StepLog() {
        Lines().clear();
        auto& hooks = Velmo::Tech::GameManagerHooks::Get();
        hooks.sceneLoadStart = [] {
            // Reads the number the manager holds at this moment, before the load has fetched the
            // progress; -1 would mean that no manager is recorded yet.
            GameController* gc = GameController::RecordedInstance();
            Lines().push_back("palette sees " + std::to_string(gc ? gc->RawCurrentLevelNumber() : -1));
        };
        hooks.levelStart = [](int n, const std::string& text) { Lines().push_back("start " + text + std::to_string(n)); };
        hooks.levelSuccess = [](int n, const std::string& text) { Lines().push_back("won " + text + std::to_string(n)); };
        hooks.levelFail = [](int n, const std::string& text) { Lines().push_back("lost " + text + std::to_string(n)); };
        GameController::SetLevelBuilder([](const LevelConfig&, const GameConstant&) {
            GameController* gc = GameController::Instance();
            Lines().push_back("build at " + std::to_string(gc->CurrentLevelNumber()) + " attempt " +
                              std::to_string(gc->CurrentLevelAttempts()));
        });
    }
    // The hooks come back from the saved copy. No copy of the builder is kept, so it is set to
    // LevelBuilder::Build by name.
    ~StepLog() {
        Velmo::Tech::GameManagerHooks::Get() = saved;
        GameController::SetLevelBuilder(&LevelBuilder::Build);
    }
};
}  // namespace

TEST_F(GameManagerTest, EverySceneLoadRunsPaletteThenProgressThenStartReportThenBuild) {
    store.SetInt(Constants::KEY_CURRENT_LEVEL_NULBER, 2);
    store.SetInt(std::string(Constants::KEY_CURRENT_LEVEL_ATTEMPTS) + "2", 4);
    // Made before Load, so that the first scene load is recorded too.
    StepLog steps;
    LevelSceneConfig cfg;
    cfg.levels = Catalogue(3);
    auto* gc = Load(cfg);
    ASSERT_NE(gc, nullptr);
    gc->LevelComplete(false);
    gc->LevelComplete(true);
    Reload();
    // In the first load the palette step still sees 0, and only then is the stored level 2 with
    // its 4 attempts read. The win is reported as Level2 although it moves the counter, so the
    // second load's palette step sees 3. Level 3 has no stored attempts and is built at attempt 1.
    EXPECT_EQ(StepLog::Lines(), (std::vector<std::string>{
                                    "palette sees 0", "start Level2", "build at 2 attempt 4",
                                    "lost Level2", "won Level2",
                                    "palette sees 3", "start Level3", "build at 3 attempt 1"}));
}
