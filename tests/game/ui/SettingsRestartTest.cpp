// The sound and haptics switches across a restart: whole headless runs of the
// game on one data folder, the first flipping a switch in the settings panel,
// the second winning level 1 with its shipped solution.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "RunGame.h"
#include "TempDir.h"

namespace {

struct SwitchCase {
    const char* button;      // the switch's object in the panel
    const char* key;         // its stored setting
    const char* silenced;    // the summary list that must stay empty
    const char* stillPlays;  // the one the other switch keeps going
};
void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.button; }

class SettingsRestart : public ::testing::TestWithParam<SwitchCase> {
protected:
    TempDir dir;
    GameRun Run(const std::vector<std::string>& args) {
        std::vector<std::string> all{"--headless", "--data-dir", (dir / "data").string(), "--level", "1",
                                     "--summary", "-"};
        all.insert(all.end(), args.begin(), args.end());
        return RunGame(all, (dir / "stderr.txt").string());
    }
    nlohmann::json Win() {
        auto run = Run({"--input", std::string(HEADWAY_ASSETS_DIR) + "/solutions/draw/level01.json", "--seconds", "8"});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return run.Summary();
    }
};

TEST_P(SettingsRestart, AFlippedSwitchIsKeptAndObeyedInTheNextRun) {
    const SwitchCase c = GetParam();
    // Before any flip both kinds of feedback play on the way to the win.
    {
        auto first = Win();
        ASSERT_EQ(first["result"], "won");
        EXPECT_FALSE(first[c.silenced].empty());
        EXPECT_FALSE(first[c.stillPlays].empty());
    }
    const std::string flip = dir.Write("flip.json", std::string(R"([
        {"t": 0.5, "type": "click", "button": "Settings"},
        {"t": 1.0, "type": "click", "button": ")") + c.button + R"("},
        {"t": 1.5, "type": "click", "button": "Settings"}])").string();
    auto flipped = Run({"--input", flip, "--seconds", "2"});
    ASSERT_EQ(flipped.exitCode, 0) << flipped.err;
    auto s = flipped.Summary();
    EXPECT_EQ(s["store"][c.key], 0);
    EXPECT_TRUE(s["log"].empty()) << s["log"].dump();  // every button was there to click
    EXPECT_TRUE(s["events"].empty());  // clicks on the interface do not start the game

    auto after = Win();
    EXPECT_EQ(after["result"], "won");
    EXPECT_TRUE(after[c.silenced].empty()) << after[c.silenced].dump();
    EXPECT_FALSE(after[c.stillPlays].empty());
    EXPECT_EQ(after["store"][c.key], 0);
}

INSTANTIATE_TEST_SUITE_P(, SettingsRestart,
                         ::testing::Values(SwitchCase{"Sound", "KEY_CAN_PLAY_SOUND", "sounds", "haptics"},
                                           SwitchCase{"Haptics", "KEY_CAN_PLAY_HAPTIC", "haptics", "sounds"}),
                         [](const auto& info) { return std::string(info.param.button); });

}  // namespace
