// --window and --safe-area on the command line: the frame the level is
// framed for, the size of a headless screenshot, the view in the summary,
// and solutions still winning in windows of other shapes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "RunGame.h"
#include "TempDir.h"
#include "engine/render/PngFile.h"

namespace {

// The run renders through SDL's offscreen driver, so it needs no display. The screenshot time of
// 0.5 s has to fall inside the 1.5 s run for a picture to be written.
TEST(WindowOption, AHeadlessScreenshotHasTheWindowsSizeAndTheSummaryTellsTheView) {
    TempDir dir;
    const auto png = (dir / "shot.png").string();
    auto run = RunGame({"--headless", "--data-dir", (dir / "data").string(), "--level", "1", "--window", "432x960",
                        "--seconds", "1.5", "--screenshot", png, "--screenshot-at", "0.5", "--summary", "-"},
                       (dir / "stderr.txt").string(), {"env", "SDL_VIDEODRIVER=offscreen", kGlRunAsanOptions});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    render_test::PngFile shot;
    // A picture that does not load ends the test here as skipped, so the view checks further down
    // do not run either. The exit code is asserted first, so a failed run is reported as a failure
    // and not as a skip.
    if (!shot.Load(png)) GTEST_SKIP() << "no OpenGL 3.3 context for the screenshot: " << run.err;
    EXPECT_EQ(shot.width(), 432);
    EXPECT_EQ(shot.height(), 960);
    const auto view = run.Summary()["view"];
    EXPECT_EQ(view["window"], nlohmann::json({432, 960}));
    EXPECT_EQ(view["safeArea"], nlohmann::json({0, 0, 0, 0}));
    // Backed off from the scene's place to keep its whole width in the narrower window.
    EXPECT_LT(view["camera"][2].get<double>(), -21.0);
    EXPECT_EQ(view["fieldOfView"], 60);
    // Fatal on purpose: indexing a const json value that is not an array throws, which would hide
    // the real failure.
    ASSERT_TRUE(view["playBounds"].is_array());
    EXPECT_LT(view["playBounds"][0].get<double>(), view["playBounds"][2].get<double>());
}

// Two runs: one with only a safe area given, one with neither option. The second pins the camera
// position that the "less than -21" checks are measured against.
TEST(WindowOption, TheDefaultIsThe540x960FrameTheScenesWereMadeFor) {
    TempDir dir;
    auto run = RunGame({"--headless", "--data-dir", (dir / "data").string(), "--level", "1", "--seconds", "1",
                        "--safe-area", "60,30", "--summary", "-"},
                       (dir / "stderr.txt").string());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto view = run.Summary()["view"];
    EXPECT_EQ(view["window"], nlohmann::json({540, 960}));
    // Two numbers on the command line fill the first two of four entries and leave the rest zero:
    // "60,30" becomes [60, 30, 0, 0].
    EXPECT_EQ(view["safeArea"], nlohmann::json({60, 30, 0, 0}));
    EXPECT_LT(view["camera"][2].get<double>(), -21.0) << "a notch leaves less room: the camera backs off";

    // A data folder of its own keeps anything the first run stored out of this one.
    auto plain = RunGame({"--headless", "--data-dir", (dir / "data2").string(), "--level", "1", "--seconds", "1",
                          "--summary", "-"},
                         (dir / "stderr2.txt").string());
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    // Compares the whole position exactly; nlohmann compares numbers by value, so 0 matches 0.0.
    EXPECT_EQ(plain.Summary()["view"]["camera"], nlohmann::json({0, 8, -21}));
}

struct BadValue {
    const char* option;
    const char* value;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// BadValue; a failing case then shows its option and value instead of raw bytes.
void PrintTo(const BadValue& b, std::ostream* os) { *os << b.option << " " << b.value; }

class WindowOptionRefuses : public ::testing::TestWithParam<BadValue> {};

TEST_P(WindowOptionRefuses, AValueItCannotUseInOneLine) {
    const BadValue b = GetParam();
    TempDir dir;
    // The short run time means a value wrongly accepted ends soon and fails on its exit code.
    auto run = RunGame({"--headless", "--data-dir", (dir / "data").string(), b.option, b.value, "--seconds", "0.1"},
                       (dir / "stderr.txt").string());
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find(b.option), std::string::npos) << run.err;
    // Counts line ends, so a second line fails and so does a message without its closing newline.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
}

// Some values are malformed, such as "432x" with no height. Others have the accepted form and are
// refused for their size, such as "99x960" and "3000,0". Test names may hold only letters, digits
// and underscores, so the cases go by zero-based index: Case0 is "432". Inserting a case renumbers
// those after it.
INSTANTIATE_TEST_SUITE_P(, WindowOptionRefuses,
                         ::testing::Values(BadValue{"--window", "432"}, BadValue{"--window", "432x"},
                                           BadValue{"--window", "x960"}, BadValue{"--window", "99x960"},
                                           BadValue{"--window", "432x9000"}, BadValue{"--window", "-432x960"},
                                           BadValue{"--window", "4.5x960"}, BadValue{"--window", "432x960x2"},
                                           BadValue{"--safe-area", "40"}, BadValue{"--safe-area", "40,20,10"},
                                           BadValue{"--safe-area", "40,-20"}, BadValue{"--safe-area", "40,,20"},
                                           BadValue{"--safe-area", "1,2,3,4,5"}, BadValue{"--safe-area", "3000,0"},
                                           BadValue{"--safe-area", "a,b"}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

// The level serves both as the --level number and as the number in the solution's file name, so a
// case fits only where the catalogue position and the file number agree.
struct Shaped {
    const char* edition;
    int level;
    const char* window;
};
void PrintTo(const Shaped& s, std::ostream* os) { *os << s.edition << " level " << s.level << " " << s.window; }

class SolutionInAnotherWindow : public ::testing::TestWithParam<Shaped> {};

// The scripts give world points: the camera of each window takes them to
// its own pixels, and the line drawn is the same.
TEST_P(SolutionInAnotherWindow, StillWins) {
    const Shaped s = GetParam();
    TempDir dir;
    char script[64];
    // Pads to two digits: slice level 2 gives "/solutions/slice/level02.json", 29 characters, well
    // within the buffer.
    std::snprintf(script, sizeof script, "/solutions/%s/level%02d.json", s.edition, s.level);
    auto run = RunGame({"--headless", "--edition", s.edition, "--data-dir", (dir / "data").string(), "--level",
                        std::to_string(s.level), "--window", s.window, "--input", std::string(HEADWAY_ASSETS_DIR) + script,
                        "--seconds", "15", "--summary", "-"},
                       (dir / "stderr.txt").string());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto summary = run.Summary();
    EXPECT_EQ(summary["result"], "won");
    EXPECT_TRUE(summary["log"].empty()) << summary["log"].dump();
    // stoi stops at the 'x', so "432x960" gives 432 and only the width is compared.
    EXPECT_EQ(summary["view"]["window"][0].get<int>(), std::stoi(s.window));
}

INSTANTIATE_TEST_SUITE_P(, SolutionInAnotherWindow,
                         ::testing::Values(Shaped{"draw", 1, "432x960"}, Shaped{"draw", 1, "960x540"},
                                           Shaped{"draw", 9, "360x960"}, Shaped{"draw", 11, "1260x540"},
                                           Shaped{"draw", 6, "432x960"}, Shaped{"slice", 1, "960x540"},
                                           Shaped{"slice", 2, "432x960"}),
                         [](const auto& info) {
                             // A copy, since replace edits in place: draw level 1 at "432x960" is
                             // named draw1_432by960. The window keeps names unique where a level
                             // appears twice.
                             std::string w = info.param.window;
                             return std::string(info.param.edition) + std::to_string(info.param.level) + "_" +
                                    w.replace(w.find('x'), 1, "by");
                         });

}  // namespace

namespace {

// A headless run without a screenshot draws nothing (no interface layout,
// billboards or tube meshes); with one, every frame's draw data is made. The
// game plays the same either way: a solution drawing chains gives the same
// summary, event for event.
TEST(WindowOption, DrawingNothingHeadlessChangesNothingTheGamePlays) {
    struct Case {
        const char* edition;
        const char* level;
    };
    const Case cases[] = {{"draw", "5"}, {"slice", "3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.edition) + " level " + c.level);
        TempDir dir;
        const std::string script = std::string(HEADWAY_ASSETS_DIR) + "/solutions/" + c.edition + "/level" +
                                   (std::string(c.level).size() < 2 ? "0" : "") + c.level + ".json";
        // Each run gets its own data folder and stderr file from its name, so both start from the
        // same empty state. The environment is the same too, leaving the screenshot options as the
        // only difference in how the game is told to run.
        auto run = [&](const std::string& name, bool shot) {
            std::vector<std::string> args{"--headless", "--edition", c.edition, "--data-dir", (dir / name).string(),
                                          "--level", c.level, "--input", script, "--seconds", "8", "--summary", "-"};
            // Taken at 7 s, inside the 8 s run.
            if (shot) args.insert(args.end(), {"--screenshot", (dir / "shot.png").string(), "--screenshot-at", "7"});
            return RunGame(args, (dir / (name + ".txt")).string(), {"env", "SDL_VIDEODRIVER=offscreen", kGlRunAsanOptions});
        };
        const auto plain = run("plain", false);
        const auto drawn = run("drawn", true);
        ASSERT_EQ(plain.exitCode, 0) << plain.err;
        ASSERT_EQ(drawn.exitCode, 0) << drawn.err;
        render_test::PngFile shot;
        // Without a picture there is no proof that the second run drew anything, and equal
        // summaries would then show nothing. The skip leaves the whole test, remaining cases
        // included.
        if (!shot.Load((dir / "shot.png").string())) GTEST_SKIP() << "no OpenGL 3.3 context for the screenshot: " << drawn.err;
        const auto a = plain.Summary(), b = drawn.Summary();
        // Two runs that failed alike would also compare equal, so the win is checked separately.
        EXPECT_EQ(a["result"], "won");
        EXPECT_EQ(a, b);
    }
}

}  // namespace
