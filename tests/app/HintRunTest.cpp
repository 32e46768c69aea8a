// The hint ladder through whole headless runs: real losses and retries on a
// data folder of its own, the Hint button pressed as a player would.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "RunGame.h"
#include "TempDir.h"

namespace {

nlohmann::json Click(double t, const std::string& button) { return {{"t", t}, {"type", "click"}, {"button", button}}; }
// A tap on the playfield: it starts the level and the head, with no line to
// catch it, rolls off and is lost about 3 s later.
void TapAt(nlohmann::json& script, double t) {
    script.push_back({{"t", t}, {"type", "down"}, {"world", {0, 0}}});
    script.push_back({{"t", t + 0.05}, {"type", "up"}, {"world", {0, 0}}});
}

class HintRun : public ::testing::Test {
protected:
    TempDir dir;
    nlohmann::json Run(const nlohmann::json& script, double seconds, std::vector<std::string> extra = {}) {
        return RunScripted(dir.path(), script, seconds, extra);
    }
    void Store(const nlohmann::json& values) const { dir.Write("data/settings.json", values.dump()); }
};

TEST_F(HintRun, TheButtonAppearsAfterTheSecondLossAndNotBefore) {
    // Lose, retry, lose again: until the second retry the button stays hidden.
    // (Retry is the HUD's, pressed after the loss and before the result panel
    // covers it.)
    nlohmann::json script = nlohmann::json::array();
    TapAt(script, 0.5);
    script.push_back(Click(4.0, "Retry"));
    TapAt(script, 4.5);
    auto before = Run(script, 8.5, {"--level", "1"});
    EXPECT_EQ(before["result"], "lost");
    EXPECT_EQ(before["hint"]["available"], true);
    EXPECT_EQ(before["hint"]["failures"], 1);
    EXPECT_EQ(before["hint"]["button"], false);

    Store(nlohmann::json::object());
    script.push_back(Click(8.0, "Retry"));
    auto after = Run(script, 9, {"--level", "1"});
    EXPECT_EQ(after["store"]["KEY_CURRENT_LEVEL_ATTEMPTS1"], 3);
    EXPECT_EQ(after["hint"]["failures"], 2);
    EXPECT_EQ(after["hint"]["button"], true);
    EXPECT_EQ(after["hint"]["depth"], "first");
    EXPECT_EQ(after["hint"]["label"], "Hint: no coins");  // a fresh player has none
    EXPECT_TRUE(after["log"].empty()) << after["log"].dump();
}

struct LadderCase {
    int retries;           // attempts given up before this one
    bool button;           // the Hint button shows
    const char* depth;     // what a press shows
    int ghostStrokes;      // level 7's solution has two strokes
};
void PrintTo(const LadderCase& c, std::ostream* os) { *os << c.retries << " retries"; }

class HintLadder : public HintRun, public ::testing::WithParamInterface<LadderCase> {};

TEST_P(HintLadder, EachRungShowsMoreOfTheSolution) {
    const LadderCase c = GetParam();
    Store({{"KEY_CURRENT_LEVEL_NULBER_NEW", 7}, {"KEY_COIN_COUNT", 3}});
    nlohmann::json script = nlohmann::json::array();
    for (int i = 0; i < c.retries; ++i) script.push_back(Click(0.3 + 0.3 * i, "Retry"));
    const double press = 0.5 + 0.3 * c.retries;
    script.push_back(Click(press, "Hint"));
    auto s = Run(script, press + 1.0);
    EXPECT_EQ(s["hint"]["failures"], c.retries);
    EXPECT_EQ(s["hint"]["button"], c.button);
    if (c.button) {
        EXPECT_TRUE(s["log"].empty()) << s["log"].dump();
        EXPECT_EQ(s["hint"]["showing"], c.depth);
        EXPECT_EQ(s["hint"]["ghostStrokes"], c.ghostStrokes);
        EXPECT_EQ(s["store"]["KEY_COIN_COUNT"], 2);  // one coin paid
    } else {
        // No button to press: nothing shown, nothing paid.
        EXPECT_EQ(s["hint"]["showing"], "none");
        EXPECT_EQ(s["store"]["KEY_COIN_COUNT"], 3);
    }
}

INSTANTIATE_TEST_SUITE_P(, HintLadder,
                         ::testing::Values(LadderCase{1, false, "none", 0}, LadderCase{2, true, "first", 1},
                                           LadderCase{3, true, "first", 1}, LadderCase{4, true, "whole", 2},
                                           LadderCase{6, true, "whole", 2}),
                         [](const auto& info) { return std::to_string(info.param.retries) + "retries"; });

TEST_F(HintRun, AHintCostsACoinOnceAnAttemptAndItsGhostFades) {
    Store({{"KEY_CURRENT_LEVEL_NULBER_NEW", 2}, {"KEY_COIN_COUNT", 1}, {"KEY_CURRENT_LEVEL_ATTEMPTS2", 3}});
    // Pressed twice within one attempt: one coin; the ghost lasts 4 s of game time.
    auto showing = Run(nlohmann::json::array({Click(0.5, "Hint"), Click(1.0, "Hint")}), 2.0);
    EXPECT_EQ(showing["hint"]["label"], "Hint");
    EXPECT_EQ(showing["hint"]["paid"], true);
    EXPECT_EQ(showing["hint"]["showing"], "first");
    EXPECT_EQ(showing["hint"]["ghostStrokes"], 1);
    EXPECT_EQ(showing["store"]["KEY_COIN_COUNT"], 0);
    EXPECT_EQ(showing["progress"]["coins"], 0);

    auto faded = Run(nlohmann::json::array({Click(0.5, "Hint")}), 5.0);
    // The coins are spent: the next attempt's button says so and shows nothing.
    EXPECT_EQ(faded["hint"]["label"], "Hint: no coins");
    EXPECT_EQ(faded["hint"]["showing"], "none");
    EXPECT_EQ(faded["store"]["KEY_COIN_COUNT"], 0);

    Store({{"KEY_CURRENT_LEVEL_NULBER_NEW", 2}, {"KEY_COIN_COUNT", 1}, {"KEY_CURRENT_LEVEL_ATTEMPTS2", 3}});
    auto gone = Run(nlohmann::json::array({Click(0.5, "Hint")}), 6.0);
    EXPECT_EQ(gone["hint"]["paid"], true);
    EXPECT_EQ(gone["hint"]["showing"], "none");  // 4 s after the press
    EXPECT_EQ(gone["hint"]["ghostStrokes"], 0);
}

TEST_F(HintRun, ALevelWithoutASolutionHasNoHint) {
    // The game's data with one solution taken away.
    const auto assets = dir / "assets";
    std::filesystem::copy(HEADWAY_ASSETS_DIR, assets, std::filesystem::copy_options::recursive);
    ASSERT_TRUE(std::filesystem::remove(assets / "solutions" / "draw" / "level02.json"));
    struct Case {
        int level;
        bool available;
    };
    for (const Case c : {Case{2, false}, Case{3, true}}) {
        Store({{"KEY_CURRENT_LEVEL_NULBER_NEW", c.level}, {"KEY_COIN_COUNT", 3},
               {"KEY_CURRENT_LEVEL_ATTEMPTS" + std::to_string(c.level), 5}});
        auto s = Run(nlohmann::json::array({Click(0.5, "Hint")}), 1.5, {"--assets", assets.string()});
        EXPECT_EQ(s["hint"]["available"], c.available) << "level " << c.level;
        EXPECT_EQ(s["hint"]["button"], c.available) << "level " << c.level;
        EXPECT_EQ(s["hint"]["showing"], c.available ? "whole" : "none") << "level " << c.level;
        EXPECT_EQ(s["store"]["KEY_COIN_COUNT"], c.available ? 2 : 3) << "level " << c.level;
    }
    // A level of its own (--level-file) has no solution either.
    Store({{"KEY_COIN_COUNT", 3}, {"KEY_CURRENT_LEVEL_ATTEMPTS1", 5}});
    auto own = Run(nlohmann::json::array({Click(0.5, "Hint")}), 1.5,
                   {"--level-file", std::string(HEADWAY_ASSETS_DIR) + "/levels/draw/level02.json"});
    EXPECT_EQ(own["hint"]["available"], false);
    EXPECT_EQ(own["hint"]["button"], false);
}

}  // namespace
