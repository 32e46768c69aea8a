/*
 * Drives the stats publisher and the SDK start-up component, then compares what the shared
 * recorder holds, in order, with expected text lines. The fixture starts the social SDK before
 * each test, so the two tests about starting up reset it first. Recorder and SDK are reached
 * through static calls, so each test clears the recorder just before the calls whose events it
 * compares. The first test also reads back the log file in the world's data folder.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "GameWorld.h"
#include "analytics/GameSDKInitialize.h"
#include "analytics/StatsPublisher.h"
#include "engine/core/Time.h"

using Velmo::Tech::StatsPublisher;

namespace {
struct StatsPublisherTest : ::testing::Test {
    GameWorld w;
    void SetUp() override { engine::SocialSdk::Init({}); }
    // The events received, without the clock, as "service/event/detail".
    std::vector<std::string> Received() const {
        // One line per event, its fields joined by single spaces, in the recorder's order. The
        // tests compare the whole vector, so an extra, missing or reordered event fails them.
        std::vector<std::string> out;
        for (auto& e : engine::Recorder::Category("analytics")) {
            std::string line = e["service"].get<std::string>() + " " + e["event"].get<std::string>();
            // An event with a status must carry a progression as well, since both are read as
            // strings here.
            if (e.contains("status")) line += " " + e["status"].get<std::string>() + " " + e["progression"].get<std::string>();
            // std::to_string writes six decimals, so a value of 1 appears as 1.000000 in the
            // expected lines.
            if (e["event"] == "design") line += " " + e["name"].get<std::string>() + " " + std::to_string(e["value"].get<float>());
            if (e["event"] == "appEvent") line += " " + e["name"].get<std::string>() + " " + e["parameters"].dump();
            out.push_back(line);
        }
        return out;
    }
};
}  // namespace

TEST_F(StatsPublisherTest, LevelReportsCarryTheirTextsAndParameters) {
    // Drops the event recorded by SetUp's Init, which would otherwise head the list.
    engine::Recorder::Clear();
    // A success or a failure gives two lines, an analytics progression and a social event with
    // Success 1 or 0. A start, a retry or a skip gives one.
    StatsPublisher::LevelSuccess(12, "Level");  // won
    StatsPublisher::LogLevelRetried(12);       // skipped: retried, then complete
    StatsPublisher::LevelSuccess(12, "Level");
    StatsPublisher::LevelFail(12, "Level");     // lost, then retried and reloaded
    StatsPublisher::LogLevelRetried(12);
    StatsPublisher::LevelStart(12, "Level");
    StatsPublisher::LogLevelSkipped(3);
    EXPECT_EQ(Received(), (std::vector<std::string>{
                              "analytics progression Complete Level-12",
                              R"(social appEvent fb_mobile_level_achieved {"Level":"Level-12","Success":1})",
                              "analytics design LevelRetried:Level-12 1.000000",
                              "analytics progression Complete Level-12",
                              R"(social appEvent fb_mobile_level_achieved {"Level":"Level-12","Success":1})",
                              "analytics progression Fail Level-12",
                              R"(social appEvent fb_mobile_level_achieved {"Level":"Level-12","Success":0})",
                              "analytics design LevelRetried:Level-12 1.000000",
                              "analytics progression Start Level-12",
                              "analytics design LevelSkipped:Level-3 1.000000",
                          }));
    // Each one is a line of analytics.jsonl in the data folder too.
    std::ifstream in(w.dir / "analytics.jsonl");
    int lines = 0;
    for (std::string line; std::getline(in, line);) {
        engine::Json parsed;
        EXPECT_NO_THROW(parsed = engine::Json::parse(line));
        EXPECT_TRUE(parsed.contains("service"));
        ++lines;
    }
    // Clear() empties the recorder but not the file, which still has SetUp's line: ten recorded
    // events make eleven lines.
    EXPECT_EQ(lines, static_cast<int>(engine::Recorder::Category("analytics").size()) + 1);  // + the init
}

TEST_F(StatsPublisherTest, StartUpActivatesTheAppAndStartsAnalyticsOnTheFirstFrame) {
    // SetUp has already started the SDK. Without this reset the component would take the path of
    // the later scene, tested further down.
    engine::SocialSdk::Reset();
    engine::Recorder::Clear();
    auto* sdk = w.rt->CreateObject("SDK")->AddComponent<GameSDKInitialize>();
    EXPECT_FALSE(engine::AnalyticsClient::IsInitialized());
    w.rt->Frame(0.02f);
    EXPECT_TRUE(engine::AnalyticsClient::IsInitialized());
    EXPECT_EQ(Received(), (std::vector<std::string>{"social init", "social activateApp",
                                                    "social appEvent fb_mobile_activate_app {}",
                                                    "analytics initialize"}));
    // A later scene's component finds the SDK started: it activates at once.
    engine::Recorder::Clear();
    w.rt->CreateObject("SDK2")->AddComponent<GameSDKInitialize>();
    EXPECT_EQ(Received(), (std::vector<std::string>{"social activateApp", "social appEvent fb_mobile_activate_app {}"}));
    // The SDK's own screens stop the game while they cover it.
    engine::SocialSdk::NotifyGameShown(false);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    engine::SocialSdk::NotifyGameShown(true);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    (void)sdk;
}

TEST_F(StatsPublisherTest, AFailedStartIsLoggedOnceAndRetriedOnResume) {
    engine::SocialSdk::Reset();
    // Must come before the component is added, because the failure is logged at once, with no
    // frame run.
    engine::SocialSdk::SetInitFails(true);
    w.rt->CreateObject("SDK")->AddComponent<GameSDKInitialize>();
    auto info = w.Messages(engine::LogLevel::Info);
    EXPECT_EQ(std::count(info.begin(), info.end(), "Failed to initialise the social SDK"), 1);
    // The failed SDK drops reports; the game goes on.
    StatsPublisher::LevelFail(1, "Level");

    // Leaves out the failed attempt, so the list below holds the retry's events alone.
    engine::Recorder::Clear();
    engine::SocialSdk::SetInitFails(false);
    w.rt->SendApplicationPause(true);
    // Going into the pause must record nothing; the retry belongs to the resume.
    EXPECT_TRUE(Received().empty());
    w.rt->SendApplicationPause(false);
    EXPECT_TRUE(engine::SocialSdk::IsInitialized());
    // Unlike a successful first start, the retry records no fb_mobile_activate_app event.
    EXPECT_EQ(Received(), (std::vector<std::string>{"social init", "social activateApp"}));
}
