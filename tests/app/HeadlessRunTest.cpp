/*
 * Runs the game headless as a separate run and checks its exit code, its output and the JSON
 * summary it prints. Each test builds its arguments, and often a small level, input or settings
 * file, then reads the result, object list, log, store and recorded events out of the summary. The
 * runs of one test share a data folder, so the store that one leaves behind is there for the next.
 * Tests check the exit code or an entry count first where later lines depend on it.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "RunGame.h"
#include "TempDir.h"

namespace {
// GoogleTest builds a new fixture for every test, so each test starts with its own folder, and
// nothing saved by one test reaches another.
struct HeadlessRunTest : ::testing::Test {
    TempDir dir;
    // The data folder is put in front of the caller's arguments, so a test cannot forget it. Two
    // calls in one test use the same folder and the same stderr file name.
    GameRun Run(std::vector<std::string> args) {
        std::vector<std::string> all{"--headless", "--data-dir", (dir / "data").string()};
        all.insert(all.end(), args.begin(), args.end());
        return RunGame(all, (dir / "stderr.txt").string());
    }
    // An entry without the key is compared as null, so it doesn't match a string or number and
    // needs no check of its own. The entries must be JSON objects, since value() throws on other
    // types.
    static int Count(const nlohmann::json& list, const std::string& key, const nlohmann::json& value) {
        int n = 0;
        for (auto& e : list) n += e.value(key, nlohmann::json()) == value;
        return n;
    }
    // A level file of the shipped kinds, with the head at `head`.
    std::string LevelFile(const std::string& name, const std::string& head, const std::string& props) {
        // Both arguments are pasted in as raw JSON: head is a whole array such as [-2, 4, 0], and
        // props is one or more objects joined by commas, without the outer brackets. The path of
        // the written file is returned, ready for --level-file.
        return dir.Write(name, R"({"headTransformConfig": {"position": )" + head +
                                   R"(, "rotation": [0, 0, 0]}, "bodyTransformConfig": {"position": [4, 0.25, 0], "rotation": [0, 0, 0]},
              "propConfigV2s": [)" + props + "]}")
            .string();
    }
};
// The scale of 0.5 in y, halved, gives the 0.25 at which the body and the spikes are placed, so
// they stand on the floor's top.
const char* kFloor = R"({"PropName": "StaticPlatform1", "Position": [0, 0, 0], "Scale": [12, 0.5, 1]})";
// The x of -2 is the same as the head's in the spikes test, which puts them straight below it.
const char* kSpikes = R"({"PropName": "Barrier3Spike", "Position": [-2, 0.25, 0], "Scale": [1, 1, 1]})";
}  // namespace

// Nothing is drawn and the run stops after three seconds, so the level is still undecided: no
// result, a null time, full ink and no stars.
TEST_F(HeadlessRunTest, CatalogueLevelRunsAndPrintsTheSummary) {
    auto run = Run({"--level", "1", "--seconds", "3", "--summary", "-"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    auto s = run.Summary();
    EXPECT_EQ(s["result"], "none");
    EXPECT_TRUE(s["time"].is_null());
    for (const char* key : {"events", "haptics", "sounds", "particles", "analytics", "animations", "log"}) EXPECT_TRUE(s[key].is_array()) << key;
    // The comparison takes order and repeats into account: the names are listed alphabetically,
    // and the two attach points each need their own entry.
    EXPECT_EQ(s["objects"], (nlohmann::json{"BoyWithCap_Body", "BoyWithCap_Head", "SoftbodyAttachPoint",
                                            "SoftbodyAttachPoint", "StaticPlatform1"}));
    EXPECT_EQ(s["stars"], 0);
    EXPECT_EQ(s["inkLeft"], 1.0);
    EXPECT_TRUE(s["chains"].empty());
    EXPECT_EQ(s["store"]["KEY_CURRENT_LEVEL_NULBER_NEW"], 1);
    EXPECT_EQ(Count(s["analytics"], "progression", "Level-1"), 1);
    EXPECT_TRUE(s["log"].empty()) << s["log"].dump();
    // The same run again gives the same summary, store aside.
    auto again = Run({"--level", "1", "--seconds", "3", "--summary", "-"}).Summary();
    // The second run starts from the data folder the first one wrote to, so the stores may differ
    // while all the rest must be equal.
    s.erase("store");
    again.erase("store");
    EXPECT_EQ(s, again);
}

// The head starts at y 4 over spikes at y 0.25, so it has to fall before it dies. That is why the
// loss must come later than the half-second splash.
TEST_F(HeadlessRunTest, AHeadAboveSpikesLosesOnce) {
    const auto level = LevelFile("spikes.json", "[-2, 4, 0]", std::string(kFloor) + "," + kSpikes);
    auto run = Run({"--level-file", level, "--seconds", "4", "--summary", "-"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    auto s = run.Summary();
    EXPECT_EQ(s["result"], "lost");
    EXPECT_GT(s["time"].get<double>(), 0.5);
    // Exactly one game over is required, so a head that goes on touching spikes must not report
    // the loss again. The loop then checks that its payload says the level was not won.
    EXPECT_EQ(Count(s["events"], "name", "OnGameOver"), 1);
    for (auto& e : s["events"]) {
        if (e["name"] == "OnGameOver") {
            EXPECT_EQ(e["payload"], false);
        }
    }
    // One from the head's death, one from the level's game over.
    EXPECT_EQ(Count(s["haptics"], "name", "Failure"), 2);
    // The level start is reported for the level counter, and the loss at once.
    EXPECT_EQ(Count(s["analytics"], "status", "Start"), 1);
    EXPECT_EQ(Count(s["analytics"], "status", "Fail"), 1);
    // The start and the fail record both carry the level's name, which makes two. A level given by
    // file is reported as Level-1 here.
    EXPECT_EQ(Count(s["analytics"], "progression", "Level-1"), 2);
}

// The head is placed at x 40, outside the play area from the start, so the loss needs no fall and
// no contact.
TEST_F(HeadlessRunTest, AHeadBeyondThePlayAreaIsLostOnceOnItsFirstFrame) {
    const auto level = LevelFile("far.json", "[40, 5, 0]", kFloor);
    auto s = Run({"--level-file", level, "--seconds", "2", "--summary", "-"}).Summary();
    EXPECT_EQ(s["result"], "lost");
    EXPECT_EQ(Count(s["events"], "name", "OnGameOver"), 1);
    // The game scene comes after the half-second splash; the loss is in its first frame.
    EXPECT_NEAR(s["time"].get<double>(), 0.5 + 1.0 / 60.0, 1.0 / 60.0 + 1e-6);
    // No death: only the level's game over plays its haptic.
    EXPECT_EQ(Count(s["haptics"], "name", "Failure"), 1);
}

TEST_F(HeadlessRunTest, SummaryGoesToAFile) {
    auto run = Run({"--level", "2", "--seconds", "1", "--summary", (dir / "out.json").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // With a path in place of "-", the summary must not be printed as well.
    EXPECT_TRUE(run.out.empty());
    std::ifstream in(dir / "out.json");
    auto s = nlohmann::json::parse(in);
    EXPECT_EQ(s["store"]["KEY_CURRENT_LEVEL_NULBER_NEW"], 2);
}

TEST_F(HeadlessRunTest, ACorruptedSettingsFileIsKeptAsideAndTheDefaultsApply) {
    // The bad file has to be there before the run, as the game reads its settings when it starts.
    dir.Write("data/settings.json", "{ this is not json");
    auto s = Run({"--seconds", "1", "--summary", "-"}).Summary();
    std::ifstream bak(dir / "data" / "settings.json.bak");
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::string kept((std::istreambuf_iterator<char>(bak)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, "{ this is not json");
    // This stops the test if the log is empty, so that reading its first entry below is valid. The
    // warning must also be that first entry.
    ASSERT_EQ(Count(s["log"], "level", "warning"), 1) << s["log"].dump();
    EXPECT_NE(s["log"][0]["message"].get<std::string>().find("settings.json.bak"), std::string::npos);
    // Level 1 with the default palette: the first level of the catalogue was played.
    EXPECT_FALSE(s["store"].contains("KEY_CURRENT_LEVEL_NULBER_NEW"));
    // The store is not empty after the reset: the default palette index is in it, while the level
    // key is absent because no --level was given.
    EXPECT_EQ(s["store"]["KEY_PALETTE_INDEX"], 0);
    EXPECT_EQ(Count(s["analytics"], "progression", "Level-1"), 1);
    // Five is the number of objects that the first test lists by name for level 1.
    EXPECT_EQ(s["objects"].size(), 5u);
    // The store that replaced it reads back cleanly.
    std::ifstream now(dir / "data" / "settings.json");
    nlohmann::json reread;
    EXPECT_NO_THROW(reread = nlohmann::json::parse(now));
    EXPECT_TRUE(reread.is_object());
}

// Unlike a file that cannot be loaded, which exits with 2, a prop that doesn't fit the level is
// left out and reported. The exit code stays 0 and the floor, body and head are still there.
TEST_F(HeadlessRunTest, AContentErrorIsLoggedAndTheRunCompletes) {
    // A goal collider for a second body, on a level with only one pair.
    const auto level = LevelFile("content.json", "[0, 3, 0]",
                                 std::string(kFloor) + R"(, {"PropName": "GoalCollider", "ParentHead2": true, "Position": [1, 1, 0], "Scale": [1, 1, 1]})");
    auto run = Run({"--level-file", level, "--seconds", "1", "--summary", "-"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    auto s = run.Summary();
    EXPECT_EQ(s["objects"], (nlohmann::json{"BoyWithCap_Body", "BoyWithCap_Head", "StaticPlatform1"}));
    ASSERT_EQ(Count(s["log"], "level", "error"), 1);
    EXPECT_NE(s["log"][0]["message"].get<std::string>().find("ParentHead2"), std::string::npos);
}

// Each case must fail with exit code 2, print nothing on stdout and write a single line on stderr
// that names the trouble.
TEST_F(HeadlessRunTest, BadArgumentsAndUnloadableFilesExitWithTwo) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* mentions;
    } cases[] = {
        {"unknown option", {"--frobnicate"}, "frobnicate"},
        {"bad number", {"--seconds", "soon"}, "seconds"},
        {"level zero", {"--level", "0"}, "level"},
        {"both level options", {"--level", "1", "--level-file", "x.json"}, "level"},
        {"unknown edition", {"--edition", "paint"}, "edition"},
        {"missing level file", {"--level-file", "/nonexistent/level.json"}, "cannot open"},
        {"not JSON", {"--level-file", "@notjson"}, "not valid JSON"},
        {"wrong type", {"--level-file", "@wrongtype"}, "inkLength"},
        {"unknown kind", {"--level-file", "@unknownkind"}, "Trampoline"},
        {"too few stars", {"--level-file", "@stars"}, "starConfigs"},
    };
    // These names match the "@" arguments in the table: "@notjson" becomes notjson.json in the
    // test's folder. The table can't hold the full path because the folder differs from run to
    // run.
    dir.Write("notjson.json", "{\"headBodyName\": ");
    dir.Write("wrongtype.json", R"({"inkLength": "lots"})");
    dir.Write("unknownkind.json", R"({"propConfigV2s": [{"PropName": "Trampoline"}]})");
    dir.Write("stars.json", R"({"starConfigs": [0.1, 0.2]})");
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken by reference, so the path replaces the placeholder in the case itself before Run
        // copies the arguments.
        for (auto& a : c.args)
            if (a[0] == '@') a = (dir / (a.substr(1) + ".json")).string();
        auto run = Run(c.args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.out.empty());
        EXPECT_NE(run.err.find(c.mentions), std::string::npos) << run.err;
        // The count of newlines is exactly one, so the message must end its line and not spread
        // over several.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
}

TEST_F(HeadlessRunTest, AScriptedStrokeBecomesAChainAndUsesInk) {
    const auto script = dir.Write("stroke.json", R"([
        {"t": 0.5, "type": "stroke", "world": [[-1.3, 7.45], [0.5, 6.95], [2.6, 6.7]], "duration": 0.8}])");
    auto run = Run({"--level", "1", "--input", script.string(), "--seconds", "3", "--summary", "-"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    auto s = run.Summary();
    ASSERT_EQ(s["chains"].size(), 1u);
    EXPECT_GE(s["chains"][0]["nodes"].get<int>(), 3);
    const double ink = s["inkLeft"].get<double>();
    // The stroke is about 1.87 + 2.11 = 3.98 units long. The bounds let it use between 5 and 40
    // percent of the ink, so the test survives small changes in cost.
    EXPECT_GT(ink, 0.6);
    EXPECT_LT(ink, 0.95);
    EXPECT_EQ(Count(s["events"], "name", "OnGameStart"), 1);
    // The scratch may sound more than once during the 0.8 s of drawing, so only a minimum is
    // checked.
    EXPECT_GE(Count(s["sounds"], "name", "PencilScratch"), 1);
    // The same script on the same binary gives the same summary.
    auto again = Run({"--level", "1", "--input", script.string(), "--seconds", "3", "--summary", "-"}).Summary();
    s.erase("store");
    again.erase("store");
    EXPECT_EQ(s, again);
}
