// The game's sounds through whole headless runs: what each moment of play
// sounds like, the background music and its switch across a restart, and the
// sound switch silencing everything, music included.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "RunGame.h"
#include "TempDir.h"

namespace {

nlohmann::json Click(double t, const std::string& button) { return {{"t", t}, {"type", "click"}, {"button", button}}; }
nlohmann::json Tap(double t, bool down) {
    return {{"t", t}, {"type", down ? "down" : "up"}, {"world", {0, 0}}};
}

nlohmann::json Solution(int level) {
    char name[32];
    std::snprintf(name, sizeof name, "level%02d.json", level);
    std::ifstream in(std::filesystem::path(HEADWAY_ASSETS_DIR) / "solutions" / "draw" / name);
    return nlohmann::json::parse(in);
}

class SoundRun : public ::testing::Test {
protected:
    TempDir dir;
    nlohmann::json Run(const nlohmann::json& script, double seconds, std::vector<std::string> extra = {}) {
        return RunScripted(dir.path(), script, seconds, extra);
    }
    static int Count(const nlohmann::json& s, const std::string& clip) {
        int n = 0;
        for (const auto& e : s["sounds"]) n += e["name"] == clip;
        return n;
    }
};

struct MomentCase {
    const char* name;
    int level;
    const char* clip;  // what the moment sounds like
    int times;
};
void PrintTo(const MomentCase& c, std::ostream* os) { *os << c.name; }

class SoundMoments : public SoundRun, public ::testing::WithParamInterface<MomentCase> {};

TEST_P(SoundMoments, EachMomentOfPlayHasItsSound) {
    const MomentCase c = GetParam();
    nlohmann::json script = nlohmann::json::array();
    const std::string name = c.name;
    if (name == "button") {
        script = nlohmann::json::array({Click(0.5, "Pause"), Click(0.8, "Resume"), Click(1.1, "Settings")});
    } else if (name == "loss" || name == "rock") {
        script = nlohmann::json::array({Tap(0.5, true), Tap(0.55, false)});
    } else {
        script = Solution(c.level);
    }
    auto s = Run(script, 8, {"--level", std::to_string(c.level)});
    EXPECT_TRUE(s["log"].empty()) << s["log"].dump();
    EXPECT_EQ(Count(s, c.clip), c.times) << s["sounds"].dump();
}

INSTANTIATE_TEST_SUITE_P(, SoundMoments,
                         ::testing::Values(MomentCase{"button", 1, "Click", 3},     // every interface press
                                           MomentCase{"loss", 1, "Lose", 1},        // the head rolls off
                                           MomentCase{"stroke", 1, "Release", 1},   // the line let go
                                           MomentCase{"stars", 1, "StarChime", 3},  // one chime a star
                                           MomentCase{"rock", 6, "RockHit", 1}),    // the rock on the body
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundRun, TheMusicSwitchIsKeptAndTheSoundSwitchSilencesTheMusicToo) {
    // A fresh player hears the music.
    auto fresh = Run(nlohmann::json::array(), 1.5, {"--level", "1"});
    EXPECT_EQ(fresh["music"]["switch"], true);
    EXPECT_EQ(fresh["music"]["playing"], true);

    // Off in the settings panel: stored at once, and the loop stops.
    auto off = Run(nlohmann::json::array({Click(0.5, "Settings"), Click(1.0, "Music"), Click(1.5, "Settings")}), 2.5,
                   {"--level", "1"});
    EXPECT_TRUE(off["log"].empty()) << off["log"].dump();
    EXPECT_EQ(off["store"]["KEY_CAN_PLAY_MUSIC"], 0);
    EXPECT_EQ(off["music"]["playing"], false);
    EXPECT_EQ(Count(off, "Click"), 3);  // the other sounds go on

    // The next start keeps it off.
    auto kept = Run(nlohmann::json::array(), 1.5, {"--level", "1"});
    EXPECT_EQ(kept["music"]["switch"], false);
    EXPECT_EQ(kept["music"]["playing"], false);

    // Back on; then the sound switch off silences the music as well.
    auto on = Run(nlohmann::json::array({Click(0.5, "Settings"), Click(1.0, "Music"), Click(1.5, "Sound"),
                                         Click(2.0, "Settings")}),
                  3, {"--level", "1"});
    EXPECT_EQ(on["store"]["KEY_CAN_PLAY_MUSIC"], 1);
    EXPECT_EQ(on["store"]["KEY_CAN_PLAY_SOUND"], 0);
    EXPECT_EQ(on["music"]["switch"], true);
    EXPECT_EQ(on["music"]["playing"], false);
    auto silent = Run(Solution(1), 8, {"--level", "1"});
    ASSERT_EQ(silent["result"], "won");
    EXPECT_TRUE(silent["sounds"].empty()) << silent["sounds"].dump();
    EXPECT_EQ(silent["music"]["playing"], false);
}

TEST_F(SoundRun, TheMusicPlaysOnTheLevelMapAndRunsOnIntoTheLevel) {
    dir.Write("data/settings.json", R"({"KEY_CURRENT_LEVEL_NULBER_NEW": 2})");
    auto map = Run(nlohmann::json::array(), 1.5, {"--scene", "map"});
    EXPECT_EQ(map["progress"]["scene"], "map");
    EXPECT_EQ(map["music"]["playing"], true);
    auto level = Run(nlohmann::json::array({Click(0.5, "Level1")}), 2, {"--scene", "map"});
    EXPECT_EQ(level["progress"]["scene"], "game");
    EXPECT_EQ(level["music"]["playing"], true);
    EXPECT_EQ(Count(level, "Click"), 1);
    EXPECT_TRUE(level["log"].empty()) << level["log"].dump();
}

}  // namespace
