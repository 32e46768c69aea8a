/*
 * Plays the draw levels headless, first with no input and then with a table of plausible but wrong
 * lines, and checks that no run is won. The game's scene file gives the order of the levels; that
 * order supplies the numbers for the untouched runs and turns the file names in the table into
 * level numbers. Moves are built as JSON stroke events, written to an input file and judged by the
 * summary the run prints. Every run gets its own temporary folder, so nothing kept by one move
 * reaches the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "RunGame.h"
#include "TempDir.h"

namespace {
// The level files of the draw catalogue, in play order (level number 1 first).
std::vector<std::string> DrawCatalogue() {
    // The scene is the source of the order, so adding or moving a level there changes these tests
    // without an edit here. Paths are cut down to the file name, so folders play no part in later
    // comparisons.
    std::ifstream in(std::filesystem::path(HEADWAY_ASSETS_DIR) / "scenes" / "draw" / "game.json");
    // An unreadable or broken scene makes parse throw. As the catalogue also supplies the test
    // parameters, that can happen before a single test has started.
    const auto scene = nlohmann::json::parse(in);
    std::vector<std::string> files;
    // The defaults given to value() let objects without components, and components without a type,
    // pass through the search as no match.
    for (const auto& object : scene["objects"])
        for (const auto& component : object.value("components", nlohmann::json::array()))
            if (component.value("type", "") == "GameController")
                for (const auto& entry : component["m_LevelConfigs"])
                    files.push_back(std::filesystem::path(entry.get<std::string>()).filename().string());
    return files;
}

// The catalogue level number of a draw level file, 0 when the catalogue lacks it.
int LevelNumberOf(const std::string& file) {
    // Reads the scene again on each call, which is cheap beside the game run that follows.
    const auto catalogue = DrawCatalogue();
    const auto at = std::find(catalogue.begin(), catalogue.end(), file);
    // Positions count from 0 and levels from 1, so the first entry gives 1. That leaves 0 free to
    // mean "not found".
    return at == catalogue.end() ? 0 : static_cast<int>(at - catalogue.begin()) + 1;
}

// Runs one level for 15 seconds with the given events and returns the summary. No edition is
// passed, so these tests count on draw being the game's default.
nlohmann::json PlayDrawLevel(int level, const nlohmann::json& script) {
    TempDir dir;
    // The folder lives until this function returns, so the summary has to be taken from the run's
    // captured output and not from a file read later.
    const auto input = dir.Write("input.json", script.dump());
    const GameRun run = RunGame({"--headless", "--data-dir", (dir / "data").string(), "--level", std::to_string(level),
                                 "--input", input.string(), "--seconds", "15", "--summary", "-"},
                                (dir / "stderr.txt").string());
    // A failed run is recorded with its error text, and its output is not parsed, since it need
    // not hold a summary.
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return run.exitCode == 0 ? run.Summary() : nlohmann::json::object();
}

// One stroke through world points, drawn in `duration` seconds from time `t`.
nlohmann::json Stroke(std::vector<std::pair<double, double>> points, double t = 0.5, double duration = 0.6) {
    // Made an array from the start, because a default JSON value is null and an empty list of
    // points would otherwise be written as null.
    nlohmann::json world = nlohmann::json::array();
    // Two numbers in braces become the array [x, y], the form the input script uses for a point.
    for (auto [x, y] : points) world.push_back({x, y});
    // Each inner pair begins with a string, so the JSON library builds an object from the list and
    // not an array of arrays.
    return {{"t", t}, {"type", "stroke"}, {"world", world}, {"duration", duration}};
}

// Gives 1 up to the catalogue's length, so a level added to the scene gets its untouched run by
// itself.
std::vector<int> DrawLevelNumbers() {
    std::vector<int> levels(DrawCatalogue().size());
    for (size_t i = 0; i < levels.size(); ++i) levels[i] = static_cast<int>(i) + 1;
    return levels;
}

class DrawLevelUntouched : public ::testing::TestWithParam<int> {};
}  // namespace

// A draw level is won by drawing: left alone for as long as a solution is
// given, it is never won, also when its heads roll from the first step.
TEST_P(DrawLevelUntouched, IsNotWonWithoutALine) {
    // An empty script still runs the full 15 seconds, the same time the moves below get, so a head
    // that rolls by itself has the chance to reach the body.
    const auto summary = PlayDrawLevel(GetParam(), nlohmann::json::array());
    EXPECT_NE(summary["result"], "won");
    // An untouched level must also build and run without a single logged message.
    EXPECT_TRUE(summary["log"].empty()) << summary["log"].dump();
}

// The number in the test's name is the place in the catalogue, which need not be the number in the
// level's file name.
INSTANTIATE_TEST_SUITE_P(Catalogue, DrawLevelUntouched, ::testing::ValuesIn(DrawLevelNumbers()),
                         [](const auto& info) { return "draw_level" + std::to_string(info.param); });

// Lines a player tries before seeing a level's idea: a tiny stroke, a random
// line, a line dropped on a hazard, a scribble over the whole screen and the
// near misses of each level. None of them wins.
TEST(DrawLevelCheapMoves, NoneWins) {
    // About 0.30 units long, from hypot(0.3, 0.05), which puts it under the 1.0 limit checked at
    // the end: it must cost no ink.
    const auto tiny = Stroke({{0, 14}, {0.3, 14.05}}, 0.5, 0.1);
    // One zigzag stroke through three rows at heights 12, 10 and 8, each 11 units wide. With the
    // two slanted returns it comes to about 55 units drawn in 2 seconds.
    const auto scribble = Stroke({{-6, 12}, {5, 12}, {-6, 10}, {5, 10}, {-6, 8}, {5, 8}}, 0.5, 2.0);
    const struct {
        // The file name and not the level number, so a case stays with its level when the
        // catalogue is reordered.
        const char* file;
        // Only used to name the case when a check fails.
        const char* move;
        // The events of the move, one for each stroke. Where order matters, the start times leave
        // a gap: in "tie drawn first, weight after" the tie runs from 0.5 to 0.9 and the weight
        // starts at 1.6. Swapping the times would test a different idea, and perhaps the real
        // solution.
        nlohmann::json script;
    } cases[] = {
        {"level26.json", "tiny stroke", {tiny}},
        {"level26.json", "line on the spikes", {Stroke({{-6, 2}, {0, 2}})}},
        {"level26.json", "short ramp from the first dot", {Stroke({{-5.8, 12.2}, {-4.0, 11}})}},
        {"level26.json", "flat line from the first dot", {Stroke({{-5.8, 12.2}, {-1.6, 11}})}},
        {"level26.json", "scribble", {scribble}},
        {"level27.json", "tiny stroke", {tiny}},
        {"level27.json", "short line from the first dot", {Stroke({{-2.7, 11.6}, {1.0, 10.0}})}},
        {"level27.json", "line onto the body", {Stroke({{-2.7, 11.6}, {4.6, 7.0}})}},
        {"level27.json", "random line", {Stroke({{2, 14}, {5, 13}})}},
        {"level27.json", "scribble", {scribble}},
        {"level28.json", "tiny stroke", {tiny}},
        {"level28.json", "bridge over the plank", {Stroke({{-2.2, 9.6}, {0.3, 9.6}, {1.5, 9.0}})}},
        {"level28.json", "weight on the far arm", {Stroke({{0.0, 9.3}, {0.9, 9.3}})}},
        {"level28.json", "line on the spikes", {Stroke({{-6, 2.5}, {0, 2.5}})}},
        {"level28.json", "scribble", {scribble}},
        {"level29.json", "tiny stroke", {tiny}},
        {"level29.json", "line under the head", {Stroke({{-0.4, 8.5}, {-3, 6.5}})}},
        {"level29.json", "chute sending the stone the other way", {Stroke({{3.6, 10.5}, {6.2, 9.5}})}},
        {"level29.json", "short weight on the raised end", {Stroke({{1.6, 8.7}, {2.4, 8.7}})}},
        {"level29.json", "scribble", {scribble}},
        {"level30.json", "tiny stroke", {tiny}},
        {"level30.json", "the tie drawn after the head has passed", {Stroke({{-2.9, 9.3}, {-0.7, 7.7}}, 6.0)}},
        {"level30.json", "line from the hook towards the body", {Stroke({{-2.9, 9.3}, {0, 9.0}, {4, 7.0}})}},
        {"level30.json", "bridge from the ramp", {Stroke({{-2.6, 10.5}, {1, 9.5}, {4, 7.5}})}},
        {"level30.json", "scribble", {scribble}},
        {"level31.json", "tiny stroke", {tiny}},
        {"level31.json", "one head's line only", {Stroke({{-0.7, 10.0}, {-4.3, 7.6}})}},
        {"level31.json", "one stroke over the post", {Stroke({{-4.3, 7.6}, {-0.7, 10.0}, {0.7, 10.0}, {4.3, 7.6}}, 0.5, 1.0)}},
        {"level31.json", "a V in the middle", {Stroke({{-2.5, 10.5}, {0, 8.5}, {2.5, 10.5}})}},
        {"level31.json", "scribble", {scribble}},
        {"level32.json", "tiny stroke", {tiny}},
        {"level32.json", "line from the lower dot to the shelf", {Stroke({{-0.6, 7.4}, {3.2, 4.9}})}},
        {"level32.json", "flat catch under the ledge", {Stroke({{-3.5, 9.0}, {1.0, 9.0}})}},
        {"level32.json", "ramp over the spring", {Stroke({{-2.5, 10.0}, {0.5, 7.5}, {3.2, 5.2}})}},
        {"level32.json", "short ramp hanging from the lower dot", {Stroke({{-0.25, 7.44}, {-2.47, 8.59}}, 0.5, 0.4)}},
        {"level32.json", "scribble", {scribble}},
        {"level33.json", "tiny stroke", {tiny}},
        {"level33.json", "tie drawn first, weight after",
         {Stroke({{1.35, 4.3}, {2.0, 6.2}, {2.15, 7.05}}, 0.5, 0.4), Stroke({{0.9, 9.3}, {2.0, 9.3}}, 1.6, 0.3)}},
        {"level33.json", "weight alone", {Stroke({{0.9, 9.3}, {2.0, 9.3}}, 0.5, 0.3)}},
        {"level33.json", "two weights", {Stroke({{0.9, 9.3}, {2.0, 9.3}}, 0.5, 0.3), Stroke({{0.9, 9.3}, {2.0, 9.3}}, 1.6, 0.3)}},
        {"level33.json", "ramp from the plank's end to the shelf", {Stroke({{2.6, 7.0}, {4.0, 4.7}}, 0.5, 0.4)}},
        {"level33.json", "scribble", {scribble}},
        {"level34.json", "tiny stroke", {tiny}},
        {"level34.json", "bridge alone", {Stroke({{1.9, 6.6}, {2.8, 5.75}, {3.7, 4.9}}, 0.5, 0.4)}},
        {"level34.json", "stick on the slope, then the bridge",
         {Stroke({{-6.0, 11.0}, {-3.0, 9.2}}, 0.5, 0.5), Stroke({{1.9, 6.6}, {2.8, 5.75}, {3.7, 4.9}}, 1.5, 0.4)}},
        {"level34.json", "ring dropped beside the head, then the bridge",
         {Stroke({{-0.1, 8.3}, {-0.4, 8.94}, {-1.0, 9.2}, {-1.6, 8.94}, {-1.9, 8.3}, {-1.6, 7.66}, {-1.0, 7.4}, {-0.4, 7.66}, {-0.1, 8.3}}, 0.5, 0.8),
          Stroke({{1.9, 6.6}, {2.8, 5.75}, {3.7, 4.9}}, 1.5, 0.4)}},
        {"level34.json", "scribble", {scribble}},
        {"level35.json", "tiny stroke", {tiny}},
        {"level35.json", "line from the wall's dot to the far dot", {Stroke({{6.3, 10.7}, {1.5, 12.6}, {-3.4, 10.6}}, 0.5, 0.7)}},
        {"level35.json", "bridge over the shaft to the room", {Stroke({{5.4, 12.2}, {1.0, 12.7}, {-3.4, 10.6}}, 0.5, 0.7)}},
        {"level35.json", "ramp into the top of the shaft", {Stroke({{5.8, 11.5}, {2.5, 12.3}, {0.5, 12.5}})}},
        {"level35.json", "line from the far dot to the door", {Stroke({{-3.4, 10.6}, {-1.0, 9.0}}, 0.5, 0.5)}},
        {"level35.json", "scribble", {scribble}},
        {"level36.json", "tiny stroke", {tiny}},
        {"level36.json", "upper bridge only", {Stroke({{-1.55, 11.1}, {0.1, 10.55}, {1.75, 10.0}}, 0.5, 0.5)}},
        {"level36.json", "lower bridge only", {Stroke({{1.55, 6.0}, {0.0, 5.45}, {-1.75, 4.9}}, 0.5, 0.5)}},
        {"level36.json", "upper bridge first, then the lower one",
         {Stroke({{-1.55, 11.1}, {0.1, 10.55}, {1.75, 10.0}}, 0.5, 0.5), Stroke({{1.55, 6.0}, {0.0, 5.45}, {-1.75, 4.9}}, 1.3, 0.5)}},
        {"level36.json", "lower bridge, then the upper head sent down to the dot below",
         {Stroke({{1.55, 6.0}, {0.0, 5.45}, {-1.75, 4.9}}, 0.5, 0.5), Stroke({{-1.55, 11.1}, {-2.4, 9.2}, {-3.2, 7.3}}, 1.3, 0.5)}},
        {"level36.json", "both bridges in one stroke", {Stroke({{-1.55, 11.1}, {1.75, 10.0}, {1.55, 6.0}, {-1.75, 4.9}}, 0.5, 1.0)}},
        {"level36.json", "scribble", {scribble}},
        {"level37.json", "tiny stroke", {tiny}},
        {"level37.json", "straight line between the balloons", {Stroke({{-2.7, 3.45}, {2.7, 3.45}})}},
        {"level37.json", "one balloon's line under the head", {Stroke({{-2.7, 3.45}, {0, 4.4}, {1.5, 4.4}})}},
        {"level37.json", "cup hung from the dot", {Stroke({{-1.5, 5.1}, {0, 4.25}, {1.5, 5.1}})}},
        {"level37.json", "scribble", {scribble}},
        {"level38.json", "tiny stroke", {tiny}},
        {"level38.json", "the head's ramp only", {Stroke({{-3.8, 8.4}, {-2.0, 5.4}, {-0.2, 2.6}})}},
        {"level38.json", "the rock's chute only", {Stroke({{3.6, 8.8}, {4.9, 8.4}, {6.2, 7.6}})}},
        {"level38.json", "one hill for rock and head", {Stroke({{6.2, 7.6}, {3.6, 8.8}, {-3.8, 8.4}}, 0.5, 0.8)}},
        {"level38.json", "a roof over the body, then the ramp",
         {Stroke({{0.2, 6.0}, {2.2, 6.0}}, 0.5, 0.3), Stroke({{-3.8, 8.4}, {-2.0, 5.4}, {-0.2, 2.6}}, 1.4, 0.6)}},
        {"level39.json", "tiny stroke", {tiny}},
        {"level39.json", "the head's ramp only", {Stroke({{-3.6, 11.6}, {-2.2, 8.4}, {-1.0, 5.4}})}},
        {"level39.json", "the stone's cradle only", {Stroke({{-0.8, 12.6}, {0.2, 11.9}, {1.2, 12.6}}, 0.5, 0.4)}},
        {"level39.json", "a lid over the bowl", {Stroke({{-3.6, 11.6}, {-1.0, 6.5}, {1.6, 6.2}, {4.2, 6.5}}, 0.5, 0.8)}},
        {"level39.json", "the stone pushed onto the jelly, then the ramp",
         {Stroke({{-0.8, 12.6}, {1.2, 12.0}, {3.5, 10.6}}, 0.5, 0.4), Stroke({{-3.6, 11.6}, {-2.2, 8.4}, {-1.0, 5.4}}, 1.2, 0.5)}},
        {"level39.json", "scribble", {scribble}},
        {"level40.json", "tiny stroke", {tiny}},
        {"level40.json", "the ramp to the bubble only", {Stroke({{-3.6, 8.7}, {-1.2, 6.4}, {1.2, 4.2}})}},
        {"level40.json", "the balloons' sling only", {Stroke({{4.4, 12.15}, {5.15, 11.9}, {5.9, 12.15}}, 0.5, 0.3)}},
        {"level40.json", "the ramp first, the sling too late",
         {Stroke({{-3.6, 8.7}, {-1.2, 6.4}, {1.2, 4.2}}, 0.5, 0.5), Stroke({{4.4, 12.15}, {5.15, 11.9}, {5.9, 12.15}}, 1.7, 0.3)}},
        {"level40.json", "a roof over the body, then the ramp",
         {Stroke({{1.8, 12.8}, {3.2, 12.6}, {4.0, 12.8}}, 0.5, 0.3), Stroke({{-3.6, 8.7}, {-1.2, 6.4}, {1.2, 4.2}}, 1.2, 0.5)}},
        {"level40.json", "scribble", {scribble}},
        {"level38.json", "scribble", {scribble}},
    };
    // All moves run inside one test, and a win is only recorded, so a single run of the test
    // reports every move that wins.
    for (const auto& c : cases) {
        // Adds the file and the move to each failure below, which would otherwise not tell which
        // row it came from.
        SCOPED_TRACE(std::string(c.file) + ": " + c.move);
        const int level = LevelNumberOf(c.file);
        // A file the catalogue lacks gives 0, which is no level to play. The assertion ends the
        // whole test here, so the rows after it are not tried.
        ASSERT_GT(level, 0) << "the catalogue lists " << c.file;
        const auto summary = PlayDrawLevel(level, c.script);
        EXPECT_NE(summary["result"], "won");
        // A line shorter than one chain link is refused with its ink given back.
        double longest = 0.0;
        // The longest stroke counts, not the sum, because each line is accepted or refused by
        // itself. Two strokes of 0.6 give 0.6 and not 1.2, so the move still counts as too short.
        for (const auto& stroke : c.script) {
            double length = 0.0;
            const auto& w = stroke["world"];
            // Starts at the second point and adds the distance from the one before; a stroke of
            // one point keeps length 0. The tie of level33 gives about 2.01 + 0.86 = 2.87.
            for (size_t i = 1; i < w.size(); ++i)
                length += std::hypot(w[i][0].get<double>() - w[i - 1][0].get<double>(),
                                     w[i][1].get<double>() - w[i - 1][1].get<double>());
            longest = std::max(longest, length);
        }
        // Some moves besides the tiny stroke fall under this limit: the weight on the far arm in
        // level28 is 0.9 long and the short weight in level29 is 0.8. Changing their points can
        // move them to the other branch.
        if (longest < 1.0) {
            // Ink left is 1.0 when none is used. The comparison is exact, so even a small charge
            // that was not given back fails.
            EXPECT_EQ(summary["inkLeft"].get<double>(), 1.0) << "a line too short for a chain costs nothing";
        } else {
            // Without this, a move that was never drawn, for example because it started where
            // drawing is not possible, would pass simply by not winning.
            EXPECT_LT(summary["inkLeft"].get<double>(), 1.0) << "the move drew something";
        }
    }
}
