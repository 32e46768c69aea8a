#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "GameWorld.h"
#include "RunGame.h"
#include "TempDir.h"
#include "app/RunRecord.h"
#include "engine/core/GameObject.h"
#include "ropes/HingeRopeHook.h"
#include "slicing/SliceableObject.h"

// The slice edition played headless, as a player would: the blade's charge
// (a slice level's ink is its number of swipes), the stars it leaves, and the
// cuts the summary reports.
namespace {

// A head on a rope from a hook four units above it, over a ramp that rolls
// it into its body; four swipes of charge, stars above 0.2, 0.45 and 0.7.
const char* const kRopeLevel = R"({
  "headBodyName": "BoyWithCap",
  "headTransformConfig": {"position": [0.8, 11.0, 0], "rotation": [0, 0, 0]},
  "bodyTransformConfig": {"position": [-4.8, 5.25, 0], "rotation": [0, 0, 0]},
  "kinematicHeadTillStart": true,
  "propConfigV2s": [
    {"PropName": "RopeHingePoint", "Position": [0.8, 15.0, 0], "Scale": [1, 1, 1]},
    {"PropName": "StaticPlatform3_Ramp", "Position": [-0.5, 6.5, 0], "Scale": [4, 2.5, 1]},
    {"PropName": "StaticPlatform1", "Position": [-4.3, 5.0, 0], "Scale": [4.6, 0.5, 1]}
  ],
  "starConfigs": [0.2, 0.45, 0.7],
  "inkLength": 4
})";

nlohmann::json Stroke(double t, double x0, double y0, double x1, double y1) {
    return {{"t", t}, {"type", "stroke"}, {"world", {{x0, y0}, {x1, y1}}}, {"duration", 0.1}};
}
// A swipe low on the screen that crosses nothing.
nlohmann::json Miss(double t) { return Stroke(t, -5.0, 1.0, 5.0, 1.5); }
// A swipe across the rope.
nlohmann::json Cut(double t) { return Stroke(t, -1.0, 13.0, 3.0, 13.0); }
// A press, a few physics steps on the spot and a lift there: a line of no length.
nlohmann::json Tap(double t, double x, double y) {
    return nlohmann::json::array({{{"t", t}, {"type", "down"}, {"world", {x, y}}},
                                  {{"t", t + 0.1}, {"type", "up"}, {"world", {x, y}}}});
}

struct SliceRun : ::testing::Test {
    TempDir dir;
    nlohmann::json Play(const nlohmann::json& script, double seconds = 8.0, const std::string& level = kRopeLevel) {
        const auto levelFile = dir.Write("level.json", level);
        const auto input = dir.Write("input.json", script.dump());
        auto run = RunGame({"--headless", "--edition", "slice", "--data-dir", (dir / "data").string(), "--level-file",
                            levelFile.string(), "--input", input.string(), "--seconds", std::to_string(seconds),
                            "--summary", "-"},
                           (dir / "stderr.txt").string());
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return run.exitCode == 0 ? run.Summary() : nlohmann::json::object();
    }
};

struct ChargeCase {
    const char* name;
    nlohmann::json script;
    const char* result;
    double inkLeft;
    int stars;
    size_t cuts;
};

}  // namespace

TEST_F(SliceRun, EachSwipeSpendsOneChargeAndTheStarsComeFromWhatIsLeft) {
    nlohmann::json tapThenCut = Tap(0.3, 3.0, 8.0);
    tapThenCut.push_back(Cut(0.8));
    const ChargeCase cases[] = {
        {"one cut", {Cut(0.5)}, "won", 0.75, 3, 1},
        {"a tap on the spot is free", tapThenCut, "won", 0.75, 3, 1},
        {"one miss first", {Miss(0.3), Cut(0.8)}, "won", 0.5, 2, 1},
        {"two misses first", {Miss(0.3), Miss(0.8), Cut(1.3)}, "won", 0.25, 1, 1},
        {"three misses first", {Miss(0.3), Miss(0.8), Miss(1.3), Cut(1.8)}, "won", 0.0, 0, 1},
        // The fourth swipe spends the last charge; the fifth sends no blade.
        {"the charge is spent", {Miss(0.3), Miss(0.8), Miss(1.3), Miss(1.8), Cut(2.3)}, "none", 0.0, 0, 0},
    };
    for (const ChargeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto s = Play(c.script);
        ASSERT_TRUE(s.contains("result"));
        EXPECT_EQ(s["result"], c.result);
        EXPECT_NEAR(s["inkLeft"].get<double>(), c.inkLeft, 1e-6);
        EXPECT_EQ(s["stars"], c.stars);
        EXPECT_EQ(s["cuts"].size(), c.cuts) << s["cuts"].dump();
        EXPECT_TRUE(s["log"].empty()) << s["log"].dump();
    }
}

TEST_F(SliceRun, TheSummaryListsEachCutWithItsTimeObjectKindAndPoint) {
    const auto s = Play({Miss(0.3), Cut(0.8)});
    ASSERT_EQ(s["cuts"].size(), 1u) << s["cuts"].dump();
    const auto& cut = s["cuts"][0];
    EXPECT_EQ(cut["name"], "RopeHingePoint");
    EXPECT_EQ(cut["kind"], "rope");
    // The swipe crosses the rope hanging straight down from x = 0.8 at y = 13.
    EXPECT_NEAR(cut["point"][0].get<double>(), 0.8, 0.05);
    EXPECT_NEAR(cut["point"][1].get<double>(), 13.0, 1e-3);
    EXPECT_NEAR(cut["point"][2].get<double>(), 0.0, 1e-6);
    // The cut follows the lift of its swipe (0.8 s into the game scene, a
    // tenth of a second long), within the blade's 0.3 s flight, and comes
    // before the game is won.
    double gameStart = -1.0;
    for (const auto& e : s["events"])
        if (e["name"] == "OnGameStart") gameStart = e["time"].get<double>();
    ASSERT_GE(gameStart, 0.0) << "the first lift starts the game";
    const double t = cut["time"].get<double>();
    EXPECT_GE(t, gameStart);
    EXPECT_LE(t, gameStart + 0.8);
    ASSERT_EQ(s["result"], "won");
    EXPECT_LT(t, s["time"].get<double>());
}

TEST_F(SliceRun, NoInputAndATapStartNothingThatCuts) {
    const auto idle = Play(nlohmann::json::array());
    EXPECT_EQ(idle["result"], "none");
    EXPECT_TRUE(idle["cuts"].empty());
    EXPECT_DOUBLE_EQ(idle["inkLeft"].get<double>(), 1.0);
    const auto tapped = Play(Tap(0.5, 0.8, 12.0));
    EXPECT_EQ(tapped["result"], "none") << "a tap on the rope is a line of no length";
    EXPECT_TRUE(tapped["cuts"].empty());
    EXPECT_DOUBLE_EQ(tapped["inkLeft"].get<double>(), 1.0);
    bool started = false;
    for (const auto& e : tapped["events"]) started = started || e["name"] == "OnGameStart";
    EXPECT_TRUE(started) << "the tap's lift starts the game";
    // A lift over the interface neither starts the game nor spends a charge.
    const auto clicked = Play({{{"t", 0.5}, {"type", "click"}, {"button", "Settings"}},
                               {{"t", 1.0}, {"type", "click"}, {"button", "Settings"}}});
    for (const auto& e : clicked["events"]) EXPECT_NE(e["name"], "OnGameStart");
    EXPECT_DOUBLE_EQ(clicked["inkLeft"].get<double>(), 1.0);
    EXPECT_TRUE(clicked["log"].empty()) << clicked["log"].dump();
}

// Every shipped slice level: waiting never wins it, and neither does a tap
// (a press held for a few physics steps and lifted on the spot: a line of no
// length) anywhere on its screen.
class ShippedSliceLevel : public ::testing::TestWithParam<int> {};

TEST_P(ShippedSliceLevel, IsNotWonByWaitingOrByATap) {
    const int level = GetParam();
    std::vector<nlohmann::json> scripts = {nlohmann::json::array()};
    for (double x : {-4.0, 0.0, 4.0})
        for (double y : {4.0, 10.0, 13.0, 16.0}) scripts.push_back(Tap(0.5, x, y));
    for (const auto& script : scripts) {
        SCOPED_TRACE(script.dump());
        TempDir dir;
        const auto input = dir.Write("input.json", script.dump());
        auto run = RunGame({"--headless", "--edition", "slice", "--data-dir", (dir / "data").string(), "--level",
                            std::to_string(level), "--input", input.string(), "--seconds", "10", "--summary", "-"},
                           (dir / "stderr.txt").string());
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_NE(run.Summary()["result"], "won");
    }
}

namespace {
std::vector<int> SliceCatalogue() {
    std::ifstream in(std::filesystem::path(HEADWAY_ASSETS_DIR) / "scenes" / "slice" / "game.json");
    const auto scene = nlohmann::json::parse(in);
    std::vector<int> levels;
    for (const auto& object : scene["objects"])
        for (const auto& component : object.value("components", nlohmann::json::array()))
            if (component.value("type", "") == "GameController")
                for (size_t i = 0; i < component["m_LevelConfigs"].size(); ++i) levels.push_back(static_cast<int>(i) + 1);
    return levels;
}
}  // namespace

INSTANTIATE_TEST_SUITE_P(Catalogue, ShippedSliceLevel, ::testing::ValuesIn(SliceCatalogue()),
                         [](const auto& info) { return "slice_level" + std::to_string(info.param); });

// What the summary calls a reached object: the slice controller's own order,
// a sliceable prop before a rope, and nothing for what it leaves alone.

TEST(RunRecordCuts, AReachedObjectIsAPropARopeOrNoCut) {
    GameWorld w;
    engine::GameObject* prop = w.rt->CreateObject("Block");
    prop->AddComponent<SliceableObject>();
    engine::GameObject* rope = w.rt->CreateObject("Hook");
    rope->AddComponent<HingeRopeHook>();
    engine::GameObject* both = w.rt->CreateObject("Both");
    both->AddComponent<HingeRopeHook>();
    both->AddComponent<SliceableObject>();
    engine::GameObject* wall = w.rt->CreateObject("Wall");
    EXPECT_EQ(RunRecord::CutKind(*prop), std::optional<std::string>("prop"));
    EXPECT_EQ(RunRecord::CutKind(*both), std::optional<std::string>("prop"));
    EXPECT_EQ(RunRecord::CutKind(*wall), std::nullopt);
    // A rope is cut while it has nodes; an unbuilt (or used-up) one takes no cut.
    EXPECT_EQ(RunRecord::CutKind(*rope), std::nullopt);
}
