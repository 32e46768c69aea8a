#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <regex>

#include "RunGame.h"
#include "TempDir.h"

namespace {
// The level files of an edition's catalogue, in play order: level number 1 is
// the first.
std::vector<std::string> Catalogue(const std::string& edition) {
    std::ifstream in(std::filesystem::path(HEADWAY_ASSETS_DIR) / "scenes" / edition / "game.json");
    const auto scene = nlohmann::json::parse(in);
    std::vector<std::string> files;
    for (const auto& object : scene["objects"])
        for (const auto& component : object.value("components", nlohmann::json::array()))
            if (component.value("type", "") == "GameController")
                for (const auto& entry : component["m_LevelConfigs"])
                    files.push_back(std::filesystem::path(entry.get<std::string>()).filename().string());
    return files;
}

// Every shipped solution script, with the catalogue level it solves: the one
// whose level file has the script's name (0 when the catalogue lacks it).
struct Solution {
    std::string edition;
    int level;
    std::filesystem::path script;
};

std::vector<Solution> ShippedSolutions() {
    std::vector<Solution> out;
    const std::filesystem::path root = std::filesystem::path(HEADWAY_ASSETS_DIR) / "solutions";
    const std::regex name("level(\\d+)\\.json");
    for (const char* edition : {"draw", "slice"}) {
        const auto dir = root / edition;
        if (!std::filesystem::exists(dir)) continue;
        const auto catalogue = Catalogue(edition);
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            const std::string file = entry.path().filename().string();
            if (!std::regex_match(file, name)) continue;
            const auto at = std::find(catalogue.begin(), catalogue.end(), file);
            const int level = at == catalogue.end() ? 0 : static_cast<int>(at - catalogue.begin()) + 1;
            out.push_back({edition, level, entry.path()});
        }
    }
    std::sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.script < b.script; });
    return out;
}

std::vector<Solution> ShippedDrawSolutions() {
    std::vector<Solution> out;
    for (auto& s : ShippedSolutions())
        if (s.edition == "draw") out.push_back(s);
    return out;
}

void PrintTo(const Solution& s, std::ostream* os) { *os << s.script.filename().string(); }

std::string TestName(const ::testing::TestParamInfo<Solution>& info) {
    return info.param.edition + "_" + info.param.script.stem().string();
}

GameRun Play(const Solution& s, const TempDir& dir, const std::string& input) {
    return RunGame({"--headless", "--edition", s.edition, "--data-dir", (dir / "data").string(), "--level",
                    std::to_string(s.level), "--input", input, "--seconds", "15", "--summary", "-"},
                   (dir / "stderr.txt").string());
}

class SolutionReplay : public ::testing::TestWithParam<Solution> {};
class DrawLevelUntouched : public ::testing::TestWithParam<Solution> {};
}  // namespace

TEST_P(SolutionReplay, WinsItsLevel) {
    const Solution& s = GetParam();
    ASSERT_GT(s.level, 0) << s.script << " solves no level of the catalogue";
    TempDir dir;
    auto run = Play(s, dir, s.script.string());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto summary = run.Summary();
    EXPECT_EQ(summary["result"], "won") << s.script;
    EXPECT_TRUE(summary["log"].empty()) << summary["log"].dump();
    // A slice solution shows the fewest swipes the level needs: all three stars.
    if (s.edition == "slice") {
        EXPECT_EQ(summary["stars"], 3) << s.script;
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, SolutionReplay, ::testing::ValuesIn(ShippedSolutions()), TestName);

// A draw level is won by drawing: left alone for as long as a solution is
// given, it is never won, also when its heads roll from the first step.
TEST_P(DrawLevelUntouched, IsNotWonWithoutALine) {
    const Solution& s = GetParam();
    ASSERT_GT(s.level, 0) << s.script << " solves no level of the catalogue";
    TempDir dir;
    auto run = Play(s, dir, dir.Write("input.json", "[]").string());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto summary = run.Summary();
    EXPECT_NE(summary["result"], "won") << s.script;
    EXPECT_TRUE(summary["log"].empty()) << summary["log"].dump();
}

INSTANTIATE_TEST_SUITE_P(Shipped, DrawLevelUntouched, ::testing::ValuesIn(ShippedDrawSolutions()), TestName);

TEST(SolutionReplayList, EveryCatalogueLevelHasASolution) {
    // A level shipped without a solution is a level nobody has shown can be won.
    for (const auto& [edition, least] : {std::pair<std::string, size_t>{"draw", 8u}, {"slice", 4u}}) {
        SCOPED_TRACE(edition);
        const auto catalogue = Catalogue(edition);
        ASSERT_GE(catalogue.size(), least);
        std::set<int> solved;
        for (const auto& s : ShippedSolutions())
            if (s.edition == edition) {
                EXPECT_GT(s.level, 0) << s.script << ": a solution for a level the catalogue does not list";
                solved.insert(s.level);
            }
        for (int level = 1; level <= static_cast<int>(catalogue.size()); ++level)
            EXPECT_TRUE(solved.count(level)) << edition << " level " << level << " (" << catalogue[level - 1]
                                             << ") has no solution script";
        EXPECT_EQ(solved.size(), catalogue.size());
    }
}
