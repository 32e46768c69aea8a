#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "RunGame.h"
#include "TempDir.h"

// headway-levelcheck as a designer runs it: its tries play as the game itself
// plays their scripts, the same every time, and its exit code follows the
// known-flaws list.
namespace {
using CheckRun = GameRun;

CheckRun RunCheck(const std::vector<std::string>& args, const TempDir& dir) {
    return RunProgram(HEADWAY_LEVELCHECK_BINARY, args, (dir / "check-stderr.txt").string());
}

nlohmann::json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in);
}

nlohmann::json Report(const TempDir& dir, const std::string& edition, int level, const std::string& name,
                      std::vector<std::string> extra = {}) {
    std::vector<std::string> args{"--edition", edition, "--level", std::to_string(level), "--budget", "3", "--json",
                                  (dir / name).string()};
    args.insert(args.end(), extra.begin(), extra.end());
    const CheckRun run = RunCheck(args, dir);
    EXPECT_TRUE(run.exitCode == 0 || run.exitCode == 1) << run.out;
    return std::filesystem::exists(dir / name) ? ReadJson(dir / name) : nlohmann::json::object();
}
}  // namespace

// Each try's result is what `headway --headless` gives for the same script:
// a try plays in a copy of a game that has just reached its game scene.
TEST(LevelCheckProgram, ATryPlaysAsTheHeadlessGamePlaysItsScript) {
    for (const auto& [edition, level] : {std::pair<std::string, int>{"draw", 7}, {"slice", 3}}) {
        SCOPED_TRACE(edition + " " + std::to_string(level));
        TempDir dir;
        const auto report = Report(dir, edition, level, "report.json");
        ASSERT_TRUE(report.contains("results")) << report.dump();
        size_t compared = 0;
        for (const auto& t : report["results"]) {
            // The reference, a start time, a named try and a random one.
            const std::string name = t["name"];
            if (name != "reference" && name != "reference at 2.5 s" && name != "tiny stroke #1" && name != "random 2.5 #1")
                continue;
            SCOPED_TRACE(name);
            const auto script = dir.Write("script.json", t["script"].dump());
            auto run = RunGame({"--headless", "--edition", edition, "--data-dir", (dir / "data").string(), "--level",
                                std::to_string(level), "--input", script.string(), "--seconds", "20", "--summary", "-"},
                               (dir / "stderr.txt").string());
            ASSERT_EQ(run.exitCode, 0) << run.err;
            std::filesystem::remove_all(dir / "data");
            const auto s = run.Summary();
            EXPECT_EQ(s["result"], t["result"]);
            EXPECT_EQ(s["stars"], t["stars"]);
            EXPECT_NEAR(s["inkLeft"].get<double>(), t["inkLeft"].get<double>(), 1e-9);
            if (s["time"].is_number()) {
                EXPECT_NEAR(s["time"].get<double>(), t["time"].get<double>(), 1e-9);
            }
            ++compared;
        }
        EXPECT_EQ(compared, 4u);
        EXPECT_EQ(report["results"][0]["result"], "won") << "the reference wins";
    }
}

TEST(LevelCheckProgram, TheSameLevelGivesTheSameReportEveryRun) {
    TempDir dir;
    auto a = Report(dir, "slice", 2, "a.json");
    auto b = Report(dir, "slice", 2, "b.json");
    ASSERT_TRUE(a.contains("results"));
    a.erase("seconds");
    b.erase("seconds");
    EXPECT_EQ(a, b);
    // Named tries, four start times, the reference and three random tries (the budget).
    EXPECT_EQ(a["randomTries"], 3);
    EXPECT_EQ(a["tries"].get<size_t>(), a["results"].size());
    size_t starts = 0;
    for (const auto& t : a["results"]) starts += t["family"] == "start-time";
    EXPECT_EQ(starts, 4u);
    // Random swipes lie in the play area it reports.
    const auto& area = a["playArea"];
    for (const auto& t : a["results"]) {
        if (t["family"] != "random") continue;
        for (const auto& p : t["script"][0]["world"]) {
            EXPECT_GE(p[0].get<double>(), area["min"][0].get<double>() - 1e-3);
            EXPECT_LE(p[0].get<double>(), area["max"][0].get<double>() + 1e-3);
            EXPECT_GE(p[1].get<double>(), area["min"][1].get<double>() - 1e-3);
            EXPECT_LE(p[1].get<double>(), area["max"][1].get<double>() + 1e-3);
        }
    }
}

TEST(LevelCheckProgram, TheExitCodeFollowsTheKnownFlawsList) {
    // Level 1, and the first level the shipped list names (one with flaws while there are any).
    std::vector<std::pair<std::string, int>> levels{{"draw", 1}};
    const auto shipped = ReadJson(std::filesystem::path(HEADWAY_ASSETS_DIR) / "levels" / "known-flaws.json");
    if (!shipped["levels"].empty()) {
        const std::string key = shipped["levels"].begin().key();
        levels.push_back({key.substr(0, key.find('/')), std::stoi(key.substr(key.find('/') + 1))});
    }
    for (const auto& [edition, level] : levels) {
        SCOPED_TRACE(edition + " " + std::to_string(level));
        TempDir dir;
        const auto report = Report(dir, edition, level, "plain.json");
        ASSERT_TRUE(report.contains("flaws"));
        const nlohmann::json found = report["flaws"];
        const std::string key = report["level"];
        const bool flawed = !found.empty();
        // Listed with exactly the flaws it has: passes; listed with others, or
        // listed when it has none: fails, asking for the list to be updated.
        const nlohmann::json other = flawed ? nlohmann::json::array({"reference-loses"}) : nlohmann::json::array({"random-wins"});
        struct Case {
            const char* name;
            nlohmann::json list;
            int exitCode;
        } cases[] = {
            {"listed as it is", {{"levels", {{key, {{"flaws", found}, {"reason", "made up"}}}}}}, flawed ? 0 : 1},
            {"listed otherwise", {{"levels", {{key, {{"flaws", other}, {"reason", "made up"}}}}}}, 1},
            {"not listed", {{"levels", nlohmann::json::object()}}, flawed ? 1 : 0},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            const auto list = dir.Write("known-flaws.json", c.list.dump());
            const CheckRun run = RunCheck({"--edition", edition, "--level", std::to_string(level), "--budget", "3",
                                           "--known-flaws", list.string()},
                                          dir);
            EXPECT_EQ(run.exitCode, c.exitCode) << run.out;
            EXPECT_NE(run.out.find(key), std::string::npos) << run.out;
            EXPECT_NE(run.out.find("suggested starConfigs"), std::string::npos) << run.out;
        }
        // Without a list the exit code is the check's own verdict.
        EXPECT_EQ(RunCheck({"--edition", edition, "--level", std::to_string(level), "--budget", "3"}, dir).exitCode,
                  flawed ? 1 : 0);
    }
}

TEST(LevelCheckProgram, ABadCommandLineOrLevelExitsTwo) {
    TempDir dir;
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--level", "1", "--edition", "paint"}, {"--edition", "draw"}, {"--edition", "draw", "--level", "1000"},
             {"--edition", "draw", "--level", "1", "--budget", "-1"}, {"--nonsense"}}) {
        SCOPED_TRACE(nlohmann::json(args).dump());
        EXPECT_EQ(RunCheck(args, dir).exitCode, 2);
    }
}

// The reference is the solution that goes with the level's file
// (solutions/<edition>/levelNN.json for levels/<edition>/levelNN.json), wherever
// the catalogue places that file: the first and the last level of each edition.
TEST(LevelCheckProgram, TheReferenceIsTheSolutionOfTheLevelFile) {
    for (const char* edition : {"draw", "slice"}) {
        const auto scene = ReadJson(std::filesystem::path(HEADWAY_ASSETS_DIR) / "scenes" / edition / "game.json");
        std::vector<std::string> catalogue;
        for (const auto& object : scene["objects"])
            for (const auto& component : object.value("components", nlohmann::json::array()))
                if (component.value("type", "") == "GameController")
                    for (const auto& entry : component["m_LevelConfigs"]) catalogue.push_back(entry.get<std::string>());
        ASSERT_FALSE(catalogue.empty()) << edition;
        for (const int level : {1, static_cast<int>(catalogue.size())}) {
            const std::string file = catalogue[static_cast<size_t>(level - 1)];
            SCOPED_TRACE(std::string(edition) + " " + std::to_string(level) + " " + file);
            const auto solution = ReadJson(std::filesystem::path(HEADWAY_ASSETS_DIR) / "solutions" / edition /
                                           std::filesystem::path(file).filename());
            TempDir dir;
            const auto report = Report(dir, edition, level, "report.json");
            ASSERT_TRUE(report.contains("results")) << report.dump();
            EXPECT_EQ(report["file"], file);
            const auto& reference = report["results"][0];
            ASSERT_EQ(reference["name"], "reference");
            EXPECT_EQ(reference["script"], solution);
            EXPECT_EQ(reference["result"], "won");
        }
    }
}
