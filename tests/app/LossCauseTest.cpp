// Every way of losing names its cause in the run summary: a tap starts the
// level and the head (or the girl) meets its fate with no line to help it.
#include <gtest/gtest.h>

#include <string>

#include "RunGame.h"
#include "TempDir.h"

namespace {

struct LossCase {
    // Goes to --level and also names the instance, as in "Level21", so two rows with the same
    // level would clash: GoogleTest wants unique instance names.
    int level;
    const char* cause;
};

class LossCauseInSummary : public ::testing::TestWithParam<LossCase> {};

TEST_P(LossCauseInSummary, IsNamed) {
    TempDir dir;
    // Press and release share one point, 0.05 s apart, so the tap gives the finger no path to draw
    // along.
    const auto tap = dir.Write("tap.json", R"([{"t": 0.5, "type": "down", "world": [6, -3]},
                                               {"t": 0.55, "type": "up", "world": [6, -3]}])");
    auto run = RunGame({"--headless", "--data-dir", (dir / "data").string(), "--level", std::to_string(GetParam().level),
                        "--input", tap.string(), "--seconds", "12", "--summary", "-"},
                       (dir / "stderr.txt").string());
    // Stops here when the run failed, since there may be no summary to parse after it.
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto s = run.Summary();
    EXPECT_EQ(s["result"], "lost");
    EXPECT_EQ(s["cause"], GetParam().cause);
}

INSTANTIATE_TEST_SUITE_P(Draw, LossCauseInSummary,
                         ::testing::Values(LossCase{1, "out of play area"}, LossCase{4, "spikes"}, LossCase{6, "rock"},
                                           LossCase{21, "no-win zone"}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

TEST(LossCauseInSummary, AWinHasNoCause) {
    TempDir dir;
    auto run = RunGame({"--headless", "--data-dir", (dir / "data").string(), "--level", "1", "--input",
                        std::string(HEADWAY_ASSETS_DIR) + "/solutions/draw/level01.json", "--seconds", "10", "--summary", "-"},
                       (dir / "stderr.txt").string());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto s = run.Summary();
    EXPECT_EQ(s["result"], "won");
    // The key has to be present and hold null: on a const json object, operator[] with an absent
    // key is undefined behaviour, not a null result.
    EXPECT_TRUE(s["cause"].is_null());
}

}  // namespace
