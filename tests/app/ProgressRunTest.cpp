// Progress around the levels, through whole headless runs on a data folder of
// their own: best stars, coins for stars won the first time, the level map and
// its replays, and the card after the last level.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "RunGame.h"
#include "TempDir.h"

namespace {

nlohmann::json ReadJson(const std::filesystem::path& p) {
    std::ifstream in(p);
    return nlohmann::json::parse(in);
}

// The draw catalogue's level files, in play order.
std::vector<std::string> DrawCatalogue() {
    const auto scene = ReadJson(std::filesystem::path(HEADWAY_ASSETS_DIR) / "scenes" / "draw" / "game.json");
    for (const auto& object : scene["objects"])
        for (const auto& component : object.value("components", nlohmann::json::array()))
            if (component.contains("m_LevelConfigs")) return component["m_LevelConfigs"].get<std::vector<std::string>>();
    return {};
}
int DrawCatalogueSize() { return static_cast<int>(DrawCatalogue().size()); }

// The shipped solution of the edition's catalogue level `level` (solutions are
// named after their level files), its actions each `by` seconds later.
nlohmann::json Solution(const std::string& edition, int level, double by = 0.0) {
    std::string name;
    if (edition == "draw") {
        name = std::filesystem::path(DrawCatalogue().at(static_cast<size_t>(level - 1))).filename().string();
    } else {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "level%02d.json", level);
        name = buffer;
    }
    nlohmann::json actions = ReadJson(std::filesystem::path(HEADWAY_ASSETS_DIR) / "solutions" / edition / name);
    for (auto& a : actions) a["t"] = a["t"].get<double>() + by;
    return actions;
}

nlohmann::json Click(double t, const std::string& button) { return {{"t", t}, {"type", "click"}, {"button", button}}; }

class ProgressRun : public ::testing::Test {
protected:
    TempDir dir;
    std::filesystem::path Data() const { return dir / "data"; }
    // The settings file the next run starts from.
    void Store(const nlohmann::json& values) const { dir.Write("data/settings.json", values.dump()); }
    nlohmann::json Run(const nlohmann::json& script, std::vector<std::string> args, double seconds) {
        const std::string input = dir.Write("input.json", script.dump()).string();
        std::vector<std::string> all{"--headless", "--data-dir", Data().string(), "--input", input,
                                     "--seconds", std::to_string(seconds), "--summary", "-"};
        all.insert(all.end(), args.begin(), args.end());
        auto run = RunGame(all, (dir / "stderr.txt").string());
        EXPECT_EQ(run.exitCode, 0) << run.err;
        if (run.exitCode != 0) return nlohmann::json::object();
        return run.Summary();
    }
    // Level 1 won with its solution (three stars) or with an extra stroke that
    // spends ink (two stars).
    nlohmann::json WinLevel1(bool withExtraInk) {
        nlohmann::json script = Solution("draw", 1);
        if (withExtraInk)
            script.push_back({{"t", 1.6}, {"type", "stroke"}, {"world", {{-4, 15}, {-1, 15}}}, {"duration", 0.3}});
        return Run(script, {"--level", "1"}, 8);
    }
};

TEST_F(ProgressRun, BestStarsNeverGoDownAndOnlyNewStarsAddCoins) {
    struct Step {
        bool extraInk;
        int stars, best, coins;
    };
    // Two stars, then three (one more coin), then two again and three again:
    // neither the best stars nor the coins move.
    const Step steps[] = {{true, 2, 2, 2}, {false, 3, 3, 3}, {true, 2, 3, 3}, {false, 3, 3, 3}};
    for (const Step& step : steps) {
        auto s = WinLevel1(step.extraInk);
        ASSERT_EQ(s["result"], "won");
        EXPECT_EQ(s["stars"], step.stars);
        EXPECT_EQ(s["store"]["KEY_BEST_STARS1"], step.best);
        EXPECT_EQ(s["store"]["KEY_COIN_COUNT"], step.coins);
        EXPECT_EQ(s["progress"]["coins"], step.coins);
        // The settings file itself holds them (saved at the win, not at Next).
        const auto saved = ReadJson(Data() / "settings.json");
        EXPECT_EQ(saved["KEY_BEST_STARS1"], step.best);
        EXPECT_EQ(saved["KEY_COIN_COUNT"], step.coins);
    }
}

struct ReplayCase {
    int counter;      // the furthest level reached
    int chosen;       // the level tapped on the map
    int replayAfter;  // what the next load plays again (0: the counter's level)
    int playsNext;    // the catalogue level built after Next
};
void PrintTo(const ReplayCase& c, std::ostream* os) { *os << "counter " << c.counter << " chosen " << c.chosen; }

class MapReplay : public ProgressRun, public ::testing::WithParamInterface<ReplayCase> {};

TEST_P(MapReplay, AReplayFromTheMapKeepsTheFurthestLevel) {
    const ReplayCase c = GetParam();
    Store({{"KEY_CURRENT_LEVEL_NULBER_NEW", c.counter}});
    // On the map: tap the level, win it with its solution, then Next.
    nlohmann::json script = nlohmann::json::array({Click(0.3, "Level" + std::to_string(c.chosen))});
    for (auto& a : Solution("draw", c.chosen, 0.6)) script.push_back(a);
    script.push_back(Click(12.0, "Next"));
    auto s = Run(script, {"--scene", "map"}, 13);
    EXPECT_TRUE(s["log"].empty()) << s["log"].dump();
    ASSERT_EQ(s["result"], "won");
    EXPECT_EQ(s["store"]["KEY_CURRENT_LEVEL_NULBER_NEW"], c.counter);
    EXPECT_EQ(s["store"]["KEY_BEST_STARS" + std::to_string(c.chosen)], 3);
    EXPECT_EQ(s["store"]["KEY_REPLAY_LEVEL"], c.replayAfter);
    EXPECT_EQ(s["progress"]["counter"], c.counter);
    EXPECT_EQ(s["progress"]["catalogueLevel"], c.playsNext);
    // The success was reported for the level played, not the counter.
    std::vector<std::string> completed;
    for (const auto& a : s["analytics"])
        if (a.value("event", "") == "progression" && a.value("status", "") == "Complete")
            completed.push_back(a.value("progression", ""));
    EXPECT_EQ(completed, std::vector<std::string>{"Level-" + std::to_string(c.chosen)});
}

INSTANTIATE_TEST_SUITE_P(, MapReplay,
                         ::testing::Values(ReplayCase{5, 1, 2, 2},     // goes on with the next level, still a replay
                                           ReplayCase{5, 4, 0, 5},     // the next is the furthest: back to the counter
                                           // looped: every level open; after the last, the counter
                                           // nine beyond the catalogue plays level 10
                                           ReplayCase{DrawCatalogueSize() + 9, DrawCatalogueSize(), 0, 10}
                                           ),
                         [](const auto& info) {
                             return "counter" + std::to_string(info.param.counter) + "_level" + std::to_string(info.param.chosen);
                         });

TEST_F(ProgressRun, TheMapLeavesALockedLevelLocked) {
    Store({{"KEY_CURRENT_LEVEL_NULBER_NEW", 3}});
    auto s = Run(nlohmann::json::array({Click(0.3, "Level4")}), {"--scene", "map"}, 1.5);
    // Still on the map: no level was built, nothing was chosen or played.
    EXPECT_TRUE(s["objects"].empty()) << s["objects"].dump();
    EXPECT_EQ(s["progress"]["scene"], "map");
    EXPECT_FALSE(s["store"].contains("KEY_REPLAY_LEVEL"));
    EXPECT_EQ(s["store"]["KEY_CURRENT_LEVEL_NULBER_NEW"], 3);
}

TEST_F(ProgressRun, ThePausePanelLeadsToTheMapAndTheMapBackToTheFurthestLevel) {
    Store({{"KEY_CURRENT_LEVEL_NULBER_NEW", 3}});
    auto s = Run(nlohmann::json::array({Click(0.5, "Pause"), Click(0.8, "Map")}), {}, 1.5);
    EXPECT_TRUE(s["log"].empty()) << s["log"].dump();
    EXPECT_EQ(s["progress"]["scene"], "map");
    // Tapping the furthest level itself is no replay: play goes on at the counter.
    auto back = Run(nlohmann::json::array({Click(0.5, "Pause"), Click(0.8, "Map"), Click(1.2, "Level3")}), {}, 2);
    EXPECT_EQ(back["progress"]["scene"], "game");
    EXPECT_EQ(back["progress"]["replay"], 0);
    EXPECT_EQ(back["progress"]["catalogueLevel"], 3);
    EXPECT_EQ(back["store"]["KEY_REPLAY_LEVEL"], 0);
}

// The top bar's Levels button, on the first game scene after the splash and
// on every load after it, goes to the level map at one tap, without starting
// play: no pause, no panel, in either edition.
struct HudMapCase {
    const char* edition;
    bool afterRetry;  // a retry first reloads the game scene
};
void PrintTo(const HudMapCase& c, std::ostream* os) { *os << c.edition << (c.afterRetry ? " after a retry" : ""); }

class HudLevelsButton : public ProgressRun, public ::testing::WithParamInterface<HudMapCase> {};

TEST_P(HudLevelsButton, LeadsFromTheGameToTheMapAtOneTap) {
    const HudMapCase c = GetParam();
    Store({{"KEY_CURRENT_LEVEL_NULBER_NEW", 2}});
    nlohmann::json script = nlohmann::json::array();
    if (c.afterRetry) script.push_back(Click(0.3, "Retry"));
    script.push_back(Click(c.afterRetry ? 0.6 : 0.3, "Levels"));
    auto s = Run(script, {"--edition", c.edition}, 1.5);
    EXPECT_TRUE(s["log"].empty()) << s["log"].dump();
    EXPECT_EQ(s["progress"]["scene"], "map");
    // The tap was on the interface: the level never started, nothing was lost or won.
    EXPECT_TRUE(s["events"].empty()) << s["events"].dump();
    EXPECT_EQ(s["result"], "none");
    EXPECT_EQ(s["store"]["KEY_CURRENT_LEVEL_NULBER_NEW"], 2);
}

INSTANTIATE_TEST_SUITE_P(, HudLevelsButton,
                         ::testing::Values(HudMapCase{"draw", false}, HudMapCase{"draw", true},
                                           HudMapCase{"slice", false}, HudMapCase{"slice", true}),
                         [](const auto& info) {
                             return std::string(info.param.edition) + (info.param.afterRetry ? "AfterRetry" : "");
                         });

TEST_F(ProgressRun, TheMapsPlayButtonGoesOnAtTheFurthestLevel) {
    // A replay of level 2 was in progress; Play on the map ends it.
    Store({{"KEY_CURRENT_LEVEL_NULBER_NEW", 6}, {"KEY_REPLAY_LEVEL", 2}});
    auto s = Run(nlohmann::json::array({Click(0.3, "Play")}), {"--scene", "map"}, 1.5);
    EXPECT_TRUE(s["log"].empty()) << s["log"].dump();
    EXPECT_EQ(s["progress"]["scene"], "game");
    EXPECT_EQ(s["progress"]["replay"], 0);
    EXPECT_EQ(s["progress"]["catalogueLevel"], 6);
    EXPECT_EQ(s["store"]["KEY_REPLAY_LEVEL"], 0);
}

TEST_F(ProgressRun, TheFinishedEveryLevelCardShowsOnceAfterTheLastLevel) {
    const int last = DrawCatalogueSize();
    ASSERT_GT(last, 2);
    Store({{"KEY_CURRENT_LEVEL_NULBER_NEW", last}});
    nlohmann::json script = Solution("draw", last);
    script.push_back(Click(11.0, "Next"));
    auto s = Run(script, {}, 12);
    ASSERT_EQ(s["result"], "won");
    EXPECT_EQ(s["store"]["KEY_CURRENT_LEVEL_NULBER_NEW"], last + 1);
    EXPECT_TRUE(s["progress"]["finishedCard"]);
    EXPECT_EQ(s["store"]["KEY_FINISHED_ALL_SHOWN"], 1);
    // The catalogue's loop goes on (the level after the last plays level 2), without the card.
    auto again = Run(nlohmann::json::array(), {}, 1.5);
    EXPECT_FALSE(again["progress"]["finishedCard"]);
    EXPECT_EQ(again["progress"]["catalogueLevel"], 2);
    // Putting it away with its button.
    Store({{"KEY_CURRENT_LEVEL_NULBER_NEW", last + 1}});
    auto closed = Run(nlohmann::json::array({Click(0.5, "KeepPlaying")}), {}, 1.5);
    EXPECT_TRUE(closed["log"].empty()) << closed["log"].dump();
    EXPECT_FALSE(closed["progress"]["finishedCard"]);
    EXPECT_EQ(closed["store"]["KEY_FINISHED_ALL_SHOWN"], 1);
}

}  // namespace
