// Hostile or broken input ends the game with exit code 2 and one line naming
// the file and the field, or is a logged problem in a run that completes;
// never an abort and never a summary that cannot be written.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "RunGame.h"
#include "TempDir.h"

namespace {
namespace fs = std::filesystem;

// The number is padded to two digits, so 1 reads /levels/draw/level01.json under the assets
// folder. If the file cannot be opened the result is an empty string, not an error.
std::string ShippedLevel(int n) {
    char name[64];
    std::snprintf(name, sizeof name, "/levels/draw/level%02d.json", n);
    std::ifstream in(std::string(HEADWAY_ASSETS_DIR) + name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The shipped level 1 with one text replaced.
std::string Level1With(const std::string& from, const std::string& to) {
    std::string text = ShippedLevel(1);
    const auto at = text.find(from);
    // The sentence returned is not JSON, so when the asset's wording or layout changes the case
    // plays plain text and not an unchanged level that would pass for a broken one.
    if (at == std::string::npos) return "the shipped level 1 has no " + from;
    // Only the first match is replaced, so `from` has to be long enough to hit the intended field,
    // down to the line break and indent in the HugeRotation case.
    return text.replace(at, from.size(), to);
}

// The shipped level 1 with `n` more spikes.
std::string ManyProps(int n) {
    auto level = nlohmann::json::parse(ShippedLevel(1));
    // x runs 0 to 9 and repeats, so 301 spikes share ten spots at y -3. Each prop is valid by
    // itself, which leaves the count as the only thing to refuse.
    for (int i = 0; i < n; ++i)
        level["propConfigV2s"].push_back({{"PropName", "Barrier3Spike"}, {"Position", {i % 10, -3, 0}}, {"Scale", {1, 1, 1}}});
    return level.dump();
}

// The shipped level 1 with its first prop's scale set to `scale` on x.
std::string Level1WithScale(double scale) {
    auto level = nlohmann::json::parse(ShippedLevel(1));
    // The value passes through a double, so 1e30 can be set here, while 1e400 has to be written
    // into the text by Level1With.
    level["propConfigV2s"][0]["Scale"][0] = scale;
    return level.dump();
}

// `n` strokes of the longest allowed duration.
std::string ManyStrokes(int n) {
    // The strokes follow each other without a gap: 60 of them start at 0, 60, up to 3540 and cover
    // 3600 seconds. Each duration is within its own limit, so the refusal has to come from the
    // whole script.
    auto script = nlohmann::json::array();
    for (int i = 0; i < n; ++i)
        script.push_back({{"t", 60.0 * i}, {"type", "stroke"}, {"world", {{0, 0}, {1, 1}}}, {"duration", 60}});
    return script.dump();
}

struct BadInput {
    // Becomes the last part of the test's name, so it must be unique in the list and hold only
    // letters, digits or underscores.
    const char* name;
    std::string level;   // a level file to play with --level-file, when not empty
    std::string script;  // an input script to play, when not empty
    // Extra command line arguments, added after the standard ones.
    std::vector<std::string> args;
    std::vector<std::string> mentions;  // each in the one line on standard error
};
// GoogleTest finds this through the parameter's namespace, so it must stay beside the struct. It
// keeps whole level texts out of the test listing.
void PrintTo(const BadInput& c, std::ostream* os) { *os << c.name; }

class BadInputRefused : public ::testing::TestWithParam<BadInput> {};

TEST_P(BadInputRefused, WithExitCode2AndOneLine) {
    const BadInput& c = GetParam();
    TempDir dir;
    std::vector<std::string> args = {"--headless", "--data-dir", (dir / "data").string(), "--seconds", "2"};
    // An empty level or script adds no option, so a case about an argument alone runs without
    // either file.
    if (!c.level.empty()) args.insert(args.end(), {"--level-file", dir.Write("level.json", c.level).string()});
    if (!c.script.empty()) args.insert(args.end(), {"--input", dir.Write("input.json", c.script).string()});
    // These come last, so a case's "--seconds nan" follows the "--seconds 2" above and must still
    // be refused.
    args.insert(args.end(), c.args.begin(), c.args.end());
    auto run = RunGame(args, (dir / "stderr.txt").string());
    EXPECT_EQ(run.exitCode, 2) << run.err;
    // Counting line ends catches both extremes: silence gives 0, and a second message or a crash
    // report gives 2 or more.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    for (const auto& m : c.mentions) EXPECT_NE(run.err.find(m), std::string::npos) << m << " in " << run.err;
}

// Each case breaks one rule and leaves the rest valid. 1e400 is beyond a double; 1e39 fits a
// double but is beyond a float, whose largest value is about 3.4e38; 2000 fits both and only
// breaks the play area. 18446744073709551615 is 2^64 - 1, which would turn into -1 if forced into
// a signed 64-bit number. The 5 << 20 spaces, 5242880 bytes, stand between JSON tokens, so only
// the size is wrong.
INSTANTIATE_TEST_SUITE_P(
    App, BadInputRefused,
    ::testing::Values(
        BadInput{"NumberTooLargeForJson", Level1With("\"inkLength\": ", "\"inkLength\": 1e400, \"x\": "), "", {},
                 {"level.json", "1e400"}},
        BadInput{"HugePositionNeverReachesPhysics", Level1With("-2.4,", "1e39,"), "", {},
                 {"level.json", "headTransformConfig.position", "out of range"}},
        BadInput{"HugeRotation", Level1With("\"rotation\": [\n      0,", "\"rotation\": [\n      1e39,"), "", {},
                 {"headTransformConfig.rotation", "out of range"}},
        BadInput{"TimeTooLargeForJson", "", R"([{"t": 1e400, "type": "up"}])", {}, {"input.json", "1e400"}},
        BadInput{"EndlessStroke", "",
                 R"([{"t": 0.5, "type": "stroke", "world": [[0, 0], [1, 1]], "duration": 1e6}])", {},
                 {"input.json", "[0].duration", "60"}},
        BadInput{"UnsignedWholeNumberIsNotMinusOne",
                 Level1With("\"PropName\": ", "\"PropIndexToSearchForTarget\": 18446744073709551615, \"PropName\": "),
                 "", {}, {"propConfigV2s[0].PropIndexToSearchForTarget", "out of range"}},
        BadInput{"PositionOutsideThePlayArea", Level1With("-2.4,", "2000,"), "", {},
                 {"headTransformConfig.position", "within -1000 and 1000"}},
        BadInput{"HugeScaleNeverReachesPhysics", Level1WithScale(1e30), "", {},
                 {"propConfigV2s[0].Scale", "out of range"}},
        BadInput{"ScaleOutsideItsRange", Level1WithScale(500), "", {}, {"propConfigV2s[0].Scale", "within -100 and 100"}},
        BadInput{"HintLongerThanALine",
                 Level1With("\"inkLength\"", "\"hintText\": \"" + std::string(121, 'a') + "\", \"inkLength\""), "", {},
                 {"level.json", "hintText", "120"}},
        BadInput{"TooManyProps", ManyProps(301), "", {}, {"propConfigV2s", "at most 300"}},
        BadInput{"LevelFileThatNeverEnds", "", "", {"--level-file", "/dev/zero"}, {"/dev/zero", "not a regular file"}},
        BadInput{"LevelFileTooLarge", Level1With("\"inkLength\"", std::string(5 << 20, ' ') + "\"inkLength\""), "", {},
                 {"level.json", "too large"}},
        BadInput{"ScriptOfTooManyEvents", "", ManyStrokes(60), {}, {"input.json", "200000"}},
        BadInput{"SecondsNotANumber", "", "", {"--seconds", "nan"}, {"--seconds"}},
        BadInput{"FrameTimeNotANumber", "", "", {"--frame-dt", "nan"}, {"--frame-dt"}}),
    [](const ::testing::TestParamInfo<BadInput>& i) { return std::string(i.param.name); });

// A level that loads but that the game cannot build as written: an error in
// the summary's log naming what is wrong, and the run completes.
struct BadContent {
    const char* name;
    std::string level;
    std::vector<std::string> mentions;  // each in one error of the log
    std::vector<std::string> objects;   // what stays placed: the level's top objects
};
void PrintTo(const BadContent& c, std::ostream* os) { *os << c.name; }

class BadContentLogged : public ::testing::TestWithParam<BadContent> {};

TEST_P(BadContentLogged, AndTheRunCompletes) {
    const BadContent& c = GetParam();
    TempDir dir;
    auto run = RunGame({"--headless", "--data-dir", (dir / "data").string(), "--seconds", "2", "--level-file",
                        dir.Write("level.json", c.level).string(), "--summary", "-"},
                       (dir / "stderr.txt").string());
    // A failed run stops the test here, since the checks below need its summary.
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto summary = run.Summary();
    bool named = false;
    // One error entry must hold all the words. Words spread over two entries, or found in a
    // warning, do not count.
    for (const auto& line : summary["log"]) {
        const std::string m = line["message"].get<std::string>();
        named = named || (line["level"] == "error" &&
                          std::all_of(c.mentions.begin(), c.mentions.end(),
                                      [&](const std::string& w) { return m.find(w) != std::string::npos; }));
    }
    EXPECT_TRUE(named) << summary["log"].dump(2);
    // The comparison is exact, in order and in number, so an extra object left from a half-built
    // level fails too.
    EXPECT_EQ(summary["objects"].get<std::vector<std::string>>(), c.objects) << summary["objects"].dump();
}

// Height 500 is inside the allowed -1000 to 1000, so the level loads and only the rope's length
// stops the build. The hook is put first in the prop list, which is why none of the level's own
// props is among the expected objects.
INSTANTIATE_TEST_SUITE_P(
    App, BadContentLogged,
    ::testing::Values(BadContent{"RopeToAHeadFarBelowItsHook",
                                 Level1With("\"propConfigV2s\": [", "\"propConfigV2s\": [{\"PropName\": \"RopeHingePoint\", "
                                                                     "\"Position\": [0, 500, 0], \"Scale\": [1, 1, 1]}, "),
                                 {"level build stopped", "RopeHingePoint", "a rope reaches at most 101 units"},
                                 {"BoyWithCap_Body", "BoyWithCap_Head", "RopeHingePoint"}}),
    [](const ::testing::TestParamInfo<BadContent>& i) { return std::string(i.param.name); });

TEST(BadInput, AStrayByteInTheSettingsStillGivesAValidSummary) {
    TempDir dir;
    fs::create_directories(dir / "data");
    // The byte 0xff cannot occur in UTF-8, and the JSON library by default refuses to write a
    // string holding it. A log message that quoted the settings unchanged could therefore spoil
    // the summary.
    dir.Write("data/settings.json", "{\"a\": \"\xff\"}");
    auto run = RunGame({"--headless", "--data-dir", (dir / "data").string(), "--seconds", "2", "--summary", "-"},
                       (dir / "stderr.txt").string());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto summary = nlohmann::json::parse(run.out);  // throws on a torn or empty summary
    // Must hold before the first entry is read below.
    ASSERT_FALSE(summary["log"].empty());
    EXPECT_EQ(summary["log"][0]["level"], "warning");
    EXPECT_NE(summary["log"][0]["message"].get<std::string>().find("settings"), std::string::npos);
    EXPECT_TRUE(fs::exists(dir / "data" / "settings.json.bak"));
}

}  // namespace
