// The level's hint line, as a player meets it: on screen when a level with a
// hint opens, never on one without, gone at the first touch, and back on the
// next load of the level (a retry); the summary says what it showed.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "RunGame.h"
#include "TempDir.h"
#include "ui/LevelHint.h"

namespace {

nlohmann::json ReadAsset(const std::string& path) {
    std::ifstream in(std::string(HEADWAY_ASSETS_DIR) + "/" + path);
    return nlohmann::json::parse(in);
}

struct HintCase {
    const char* name;
    const char* edition;
    const char* level;  // a shipped level file, given its hint (or none)
    const char* hint;
    const char* script;  // input script, "" for none
    bool shown, visible;
    const char* place;
    const char* window = "540x960";
};

class LevelHintRun : public ::testing::TestWithParam<HintCase> {};

TEST_P(LevelHintRun, SummaryTellsWhatThePlayerSaw) {
    const HintCase& c = GetParam();
    TempDir dir;
    nlohmann::json level = ReadAsset(c.level);
    level["hintText"] = c.hint;
    const auto levelFile = dir.Write("level.json", level.dump());
    std::vector<std::string> args{"--headless", "--edition", c.edition, "--data-dir", (dir / "data").string(),
                                  "--level-file", levelFile.string(), "--seconds", "5", "--summary", "-",
                                  "--window", c.window};
    if (*c.script) {
        args.push_back("--input");
        args.push_back(dir.Write("input.json", c.script).string());
    }
    auto run = RunGame(args, (dir / "stderr.txt").string());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto s = run.Summary();
    ASSERT_TRUE(s["hintText"].is_object()) << s["hintText"];
    EXPECT_EQ(s["hintText"]["text"], c.hint);
    EXPECT_EQ(s["hintText"]["shown"], c.shown);
    EXPECT_EQ(s["hintText"]["visible"], c.visible);
    EXPECT_EQ(s["hintText"]["place"], c.place);
    EXPECT_TRUE(s["log"].empty()) << s["log"];
}

constexpr const char* kLiftHint = "Lifts slow down while your finger is on the screen.";
constexpr const char* kLongHint = "A line laid on the balance tips when the head rolls onto it, so find the spot where it holds!";
constexpr const char* kTap = R"([{"t": 1.0, "type": "down", "world": [4, 12]}, {"t": 1.05, "type": "up", "world": [4, 12]}])";
// A touch that hides the hint, then Retry: the level loads again, hint and all.
constexpr const char* kTapThenRetry = R"([{"t": 1.0, "type": "down", "world": [4, 12]}, {"t": 1.05, "type": "up", "world": [4, 12]},
                                          {"t": 2.0, "type": "click", "button": "Retry"}])";
constexpr const char* kSwipe = R"([{"t": 1.0, "type": "stroke", "world": [[-5, 14.5], [5, 14.5]], "duration": 0.15}])";

INSTANTIATE_TEST_SUITE_P(
    Cases, LevelHintRun,
    ::testing::Values(
        HintCase{"ShownWhenTheLevelOpens", "draw", "levels/draw/level14.json", kLiftHint, "", true, true, "top"},
        HintCase{"NoneWithoutAHint", "draw", "levels/draw/level14.json", "", "", false, false, "top"},
        HintCase{"GoneAtTheFirstTouch", "draw", "levels/draw/level14.json", kLiftHint, kTap, true, false, "top"},
        HintCase{"BackAfterARetry", "draw", "levels/draw/level14.json", kLiftHint, kTapThenRetry, true, true, "top"},
        // The head starts high on the left, where a three-line hint at the top
        // would cover it; a one-line hint clears it.
        HintCase{"AtTheBottomWhenTheHeadIsUnderTheTop", "draw", "levels/draw/level17.json", kLongHint, "", true, true,
                 "bottom"},
        HintCase{"AtTheTopWhenItClearsTheHead", "draw", "levels/draw/level17.json", "Balance it.", "", true, true, "top"},
        // Two heads high up, the spike bed low down: in a tall window the box
        // goes below the spikes, in a low wide one it takes the free side
        // column rather than cover either.
        HintCase{"UnderTheSpikesWhenTheHeadsAreUnderTheTop", "draw", "levels/draw/level08.json",
                 "Two heads this time: bring each one home to its own body.", "", true, true, "bottom"},
        HintCase{"AtTheSideWhenHeadsAndSpikesFillTopAndBottom", "draw", "levels/draw/level08.json",
                 "Two heads this time: bring each one home to its own body.", "", true, true, "left", "960x540"},
        HintCase{"SliceShownWhenTheLevelOpens", "slice", "levels/slice/level03.json", "Swipe to cut the rope.", "", true,
                 true, "top"},
        HintCase{"SliceGoneAtTheFirstSwipe", "slice", "levels/slice/level03.json", "Swipe to cut the rope.", kSwipe, true,
                 false, "top"},
        HintCase{"SliceNoneWithoutAHint", "slice", "levels/slice/level03.json", "", "", false, false, "top"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LevelHintRun, TheShippedScenesCarryTheHint) {
    // Both editions' game scenes show a level's hint, not just a test level.
    for (const char* edition : {"draw", "slice"}) {
        TempDir dir;
        auto run = RunGame({"--headless", "--edition", edition, "--data-dir", (dir / "data").string(), "--level", "1",
                            "--seconds", "4", "--summary", "-"},
                           (dir / "stderr.txt").string());
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_TRUE(run.Summary()["hintText"].is_object()) << edition;
    }
}

struct WrapCase {
    const char* text;
    size_t length;
    const char* lines;
};

TEST(LevelHintWrap, BreaksAtSpacesWithinTheLineLength) {
    const WrapCase cases[] = {
        {"Springs bounce whatever lands on them.", 36, "Springs bounce whatever lands on\nthem."},
        {"Short one.", 36, "Short one."},
        {"  spaced   out  words ", 36, "spaced out words"},
        {"aaaa bbbb cccc", 9, "aaaa bbbb\ncccc"},
        {"aaaa bbbb cccc", 8, "aaaa\nbbbb\ncccc"},
        {"unbreakablewordthatislong x", 10, "unbreakablewordthatislong\nx"},
        {"", 36, ""},
    };
    for (const WrapCase& c : cases) EXPECT_EQ(LevelHint::Wrap(c.text, c.length), c.lines) << c.text;
    // Every shipped-length hint fits in a few lines.
    const std::string longest(120, 'w');
    EXPECT_EQ(LevelHint::Wrap(longest, LevelHint::LINE_LENGTH), longest) << "one word stays whole";
}

}  // namespace
