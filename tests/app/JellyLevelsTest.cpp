// The two jelly levels of the draw edition are won by their idea only:
// waiting, a tap, a tiny stroke, or a line drawn anywhere but where the idea
// puts it never win them. Each is played from its level file, wherever the
// catalogue lists it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RunGame.h"
#include "TempDir.h"

namespace {
// Builds a script with a single stroke. It takes 0.5 s whatever its length, so a long line is
// drawn faster than a short one.
nlohmann::json Stroke(std::vector<std::pair<double, double>> points, double t = 0.5) {
    nlohmann::json world = nlohmann::json::array();
    // Two numbers in braces become a two-element JSON array, so each point is written as [x, y].
    for (auto [x, y] : points) world.push_back({x, y});
    return nlohmann::json::array({{{"t", t}, {"type", "stroke"}, {"world", world}, {"duration", 0.5}}});
}

// An attempt that doesn't use the level's idea. The name only labels a failure, and the script is
// passed to the game as it is.
struct CheapMove {
    const char* name;
    nlohmann::json script;
};

struct JellyLevel {
    const char* file;  // under assets/levels/draw
    std::vector<CheapMove> moves;
};

// GoogleTest finds this through the parameter's type, so it must stay in the same namespace as
// JellyLevel. It makes a failure show the file name.
void PrintTo(const JellyLevel& l, std::ostream* os) { *os << l.file; }

std::vector<JellyLevel> JellyLevels() {
    // Press and release are at the same point, 0.1 s apart, with no move between them, so no line
    // is drawn.
    const nlohmann::json tap = nlohmann::json::array(
        {{{"t", 0.5}, {"type", "down"}, {"world", {0.0, 12.0}}}, {{"t", 0.6}, {"type", "up"}, {"world", {0.0, 12.0}}}});
    // An empty script stands for waiting. The tap and the line across the screen are the same for
    // both levels, while the other strokes use coordinates picked for each layout. A change to a
    // level's layout may therefore leave its strokes beside their targets, and the test would
    // still pass.
    return {
        {"level24.json",
         {
             {"waiting", nlohmann::json::array()},
             {"a tap", tap},
             {"a tiny stroke under the head", Stroke({{-2.8, 8.0}, {-2.4, 8.0}})},
             {"a tiny stroke at the far anchor", Stroke({{1.5, 5.6}, {1.8, 5.5}})},
             {"a line across the screen", Stroke({{-5.0, 12.0}, {0.0, 8.0}, {5.0, 4.0}})},
             {"a line the other way", Stroke({{5.0, 12.0}, {0.0, 8.0}, {-5.0, 4.0}})},
             {"a wall beside the head", Stroke({{-2.9, 9.0}, {-2.9, 5.5}})},
             {"a slide ending on the jelly", Stroke({{-3.3, 8.25}, {-1.5, 6.3}, {-0.2, 4.6}})},
         }},
        {"level25.json",
         {
             {"waiting", nlohmann::json::array()},
             {"a tap", tap},
             {"a tiny stroke under the head", Stroke({{-5.7, 7.0}, {-5.3, 7.0}})},
             {"a tiny stroke on the jelly", Stroke({{0.3, 4.6}, {0.7, 4.6}})},
             {"a line across the screen", Stroke({{-5.0, 12.0}, {0.0, 8.0}, {5.0, 4.0}})},
             {"a flat line over the valley", Stroke({{-5.0, 5.0}, {4.0, 5.0}})},
             {"a ramp up the jelly", Stroke({{-2.5, 3.3}, {-0.5, 4.0}, {0.6, 4.5}})},
             {"a line from the first anchor that stops short",
              Stroke({{-6.3, 7.05}, {0.5, 4.8}, {1.6, 4.6}})},
         }},
    };
}

class JellyLevelCheapMoves : public ::testing::TestWithParam<JellyLevel> {};
}  // namespace

// Runs once per level and tries all its moves in turn, each as a separate game in a new folder, so
// no progress carries over from one move to the next.
TEST_P(JellyLevelCheapMoves, NeverWin) {
    const JellyLevel& level = GetParam();
    const std::string levelFile = std::string(HEADWAY_ASSETS_DIR) + "/levels/draw/" + level.file;
    for (const CheapMove& move : level.moves) {
        SCOPED_TRACE(move.name);
        TempDir dir;
        const auto input = dir.Write("input.json", move.script.dump());
        auto run = RunGame({"--headless", "--data-dir", (dir / "data").string(), "--level-file", levelFile, "--input",
                            input.string(), "--seconds", "12", "--summary", "-"},
                           (dir / "stderr.txt").string());
        // A failed run ends the test for this level here, and its remaining moves are not tried,
        // because there may be no summary to read.
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const auto summary = run.Summary();
        // Both a loss and an undecided level pass, since some moves may leave the head resting
        // somewhere when the 12 s are over.
        EXPECT_NE(summary["result"], "won");
        EXPECT_TRUE(summary["log"].empty()) << summary["log"].dump();
    }
}

// Test names may hold only letters, digits and underscores, so the extension is cut off:
// "level24.json" becomes "level24". The names must also differ, so a level file can be listed only
// once.
INSTANTIATE_TEST_SUITE_P(Draw, JellyLevelCheapMoves, ::testing::ValuesIn(JellyLevels()), [](const auto& info) {
    std::string name = info.param.file;
    return name.substr(0, name.find('.'));
});
