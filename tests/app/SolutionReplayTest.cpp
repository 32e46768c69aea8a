#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <regex>

#include "RunGame.h"
#include "TempDir.h"

namespace {
// The level files of an edition's catalogue, in play order: level number 1 is the first.
std::vector<std::string> Catalogue(const std::string& edition) {
    std::ifstream in(std::filesystem::path(HEADWAY_ASSETS_DIR) / "scenes" / edition / "game.json");
    const auto scene = nlohmann::json::parse(in);
    std::vector<std::string> out;
    for (const auto& object : scene["objects"])
        for (const auto& component : object.value("components", nlohmann::json::array()))
            if (component.value("type", "") == "GameController")
                for (const auto& entry : component["m_LevelConfigs"]) out.push_back(entry.get<std::string>());
    return out;
}

// Every shipped solution script, with the catalogue level it solves: the
// solution levelNN.json goes with the level file levelNN.json, wherever the
// catalogue lists it (a file the catalogue does not list keeps its number NN).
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
        const std::vector<std::string> catalogue = Catalogue(edition);
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            std::smatch m;
            const std::string file = entry.path().filename().string();
            if (!std::regex_match(file, m, name)) continue;
            int level = std::stoi(m[1]);
            const std::string levelFile = std::string("levels/") + edition + "/" + file;
            for (size_t i = 0; i < catalogue.size(); ++i)
                if (catalogue[i] == levelFile) level = static_cast<int>(i) + 1;
            out.push_back({edition, level, entry.path()});
        }
    }
    std::sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.script < b.script; });
    return out;
}

void PrintTo(const Solution& s, std::ostream* os) { *os << s.script.filename().string(); }

class SolutionReplay : public ::testing::TestWithParam<Solution> {};
}  // namespace

TEST_P(SolutionReplay, WinsItsLevel) {
    const Solution& s = GetParam();
    TempDir dir;
    auto run = RunGame({"--headless", "--edition", s.edition, "--data-dir", (dir / "data").string(), "--level",
                        std::to_string(s.level), "--input", s.script.string(), "--seconds", "15", "--summary", "-"},
                       (dir / "stderr.txt").string());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto summary = run.Summary();
    EXPECT_EQ(summary["result"], "won") << s.script;
    EXPECT_TRUE(summary["log"].empty()) << summary["log"].dump();
    // A slice solution shows the fewest swipes the level needs: all three stars.
    if (s.edition == "slice") {
        EXPECT_EQ(summary["stars"], 3) << s.script;
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, SolutionReplay, ::testing::ValuesIn(ShippedSolutions()),
                         [](const auto& info) {
                             return info.param.edition + "_level" + std::to_string(info.param.level);
                         });

TEST(SolutionReplayList, EveryCatalogueLevelHasASolution) {
    // A level shipped without a solution is a level nobody has shown can be won.
    for (const auto& [edition, least] : {std::pair<std::string, size_t>{"draw", 8u}, {"slice", 4u}}) {
        SCOPED_TRACE(edition);
        const std::vector<std::string> catalogue = Catalogue(edition);
        ASSERT_GE(catalogue.size(), least);
        std::set<int> solved;
        for (const auto& s : ShippedSolutions())
            if (s.edition == edition) solved.insert(s.level);
        for (int level = 1; level <= static_cast<int>(catalogue.size()); ++level)
            EXPECT_TRUE(solved.count(level)) << edition << " level " << level << " ("
                                             << catalogue[static_cast<size_t>(level - 1)] << ") has no solution script";
        EXPECT_EQ(solved.size(), catalogue.size()) << "a solution for a level the catalogue does not list";
    }
}
