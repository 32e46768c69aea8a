// Drawn strokes in the headless game, as a player draws them: quick strokes,
// short dashes and strokes cut short by a platform, read from the summary.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "RunGame.h"
#include "TempDir.h"

namespace {

nlohmann::json Play(const TempDir& dir, int level, const std::string& script, double seconds = 12.0) {
    const auto file = dir / "input.json";
    std::ofstream(file) << script;
    auto run = RunGame({"--headless", "--data-dir", (dir / "data").string(), "--level", std::to_string(level), "--input",
                        file.string(), "--seconds", std::to_string(seconds), "--summary", "-"},
                       (dir / "stderr.txt").string());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return run.exitCode == 0 ? run.Summary() : nlohmann::json::object();
}

std::string Stroke(const std::string& points, double duration) {
    return R"([{"t": 0.5, "type": "stroke", "world": )" + points + R"(, "duration": )" + std::to_string(duration) +
           "}]";
}

}  // namespace

// Level 1's line, drawn from its first point to its last in a flick or at
// leisure, is the same line: it wins with every star.
TEST(DrawnStrokeRun, AQuickStrokeIsTheWholeStroke) {
    for (double duration : {0.03, 0.06, 0.16, 0.8}) {
        SCOPED_TRACE(duration);
        TempDir dir;
        const auto s = Play(dir, 1, Stroke("[[-3.9, 9.35], [-0.9, 7.95], [2.6, 6.55]]", duration));
        EXPECT_EQ(s.value("result", ""), "won");
        EXPECT_EQ(s.value("stars", 0), 3);
        ASSERT_EQ(s["chains"].size(), 1u);
        EXPECT_EQ(s["chains"][0]["nodes"], 8) << "the chain runs from the first point to the last";
        EXPECT_TRUE(s["log"].empty()) << s["log"].dump();
    }
}

// A dash too short for a chain leaves nothing in the level, pinned or not,
// and costs no ink; where one hanging in mid-air used to carry the head home,
// it now does not.
TEST(DrawnStrokeRun, AShortDashLeavesNothingBehind) {
    struct Case {
        int level;
        float x, y;
    } cases[] = {{1, 0.0f, 12.0f}, {4, 1.0f, 6.0f},   {6, 2.0f, 7.0f},   {13, 2.0f, 4.0f},
                 {14, -3.0f, 7.0f}, {15, -2.0f, 3.0f}, {17, -3.0f, 8.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " at " << c.x << "," << c.y);
        TempDir dir;
        const std::string at = std::to_string(c.x) + ", ";
        const auto s = Play(dir, c.level,
                            Stroke("[[" + at + std::to_string(c.y) + "], [" + at + std::to_string(c.y + 0.3f) + "]]", 0.3));
        EXPECT_NE(s.value("result", ""), "won");
        EXPECT_TRUE(s["chains"].empty()) << s["chains"].dump();
        EXPECT_EQ(s.value("inkLeft", 0.0), 1.0) << "the dash's ink is given back";
        for (const auto& o : s["objects"]) EXPECT_NE(o, "SoftBody");
    }
}

// A stroke run into level 1's platform stops at its last point in view: the
// end flashes and a knock sounds there, and the summary records both.
TEST(DrawnStrokeRun, AStrokeStoppedByAPlatformIsShownStopping) {
    TempDir dir;
    // From above the right platform (x 1.5..5.5 at y 6) down through it.
    const auto s = Play(dir, 1, Stroke("[[2.0, 9.0], [2.5, 7.5], [3.0, 4.0]]", 0.6), 3.0);
    int flashes = 0;
    for (const auto& p : s["particles"]) {
        if (p["name"] != "StrokeStop") continue;
        ++flashes;
        EXPECT_NEAR(p["position"][0].get<double>(), 2.6, 0.15);
        EXPECT_GT(p["position"][1].get<double>(), 6.2) << "above the platform";
        EXPECT_LT(p["position"][1].get<double>(), 7.0);
    }
    EXPECT_EQ(flashes, 1);
    int knocks = 0;
    for (const auto& e : s["sounds"]) knocks += e["name"] == "Knock";
    EXPECT_EQ(knocks, 1);
    EXPECT_TRUE(s["log"].empty()) << s["log"].dump();
}
