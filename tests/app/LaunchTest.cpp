// What a player sees when the game is started in an unusual place: the
// version, a machine with no display, a data folder that cannot be written.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "RunGame.h"
#include "TempDir.h"

namespace {

size_t Lines(const std::string& text) { return static_cast<size_t>(std::count(text.begin(), text.end(), '\n')); }

TEST(Launch, VersionPrintsOneLineAndExits) {
    TempDir dir;
    auto run = RunGame({"--version"}, (dir / "stderr.txt").string());
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out.rfind("headway ", 0), 0u) << run.out;
    EXPECT_EQ(Lines(run.out), 1u) << run.out;
    EXPECT_TRUE(run.err.empty()) << run.err;
}

TEST(Launch, WithoutADisplayTheWindowGameSaysSoInOneLine) {
    TempDir dir;
    auto run = RunGame({"--data-dir", (dir / "data").string()}, (dir / "stderr.txt").string(),
                       {"env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "SDL_VIDEODRIVER", "timeout", "60"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(Lines(run.err), 1u) << run.err;
    EXPECT_NE(run.err.find("no display"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("--headless"), std::string::npos) << run.err;
}

TEST(Launch, AnUnwritableDataFolderIsOneWarningAndTheGameStillPlays) {
    TempDir dir;
    // A data folder below a plain file can never be made.
    const auto blocker = dir.Write("not-a-folder", "x");
    const auto solution = std::string(HEADWAY_ASSETS_DIR) + "/solutions/draw/level01.json";
    auto run = RunGame({"--headless", "--data-dir", (blocker / "data").string(), "--level", "1", "--input", solution,
                        "--seconds", "10", "--summary", "-"},
                       (dir / "stderr.txt").string());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto summary = run.Summary();
    EXPECT_EQ(summary["result"], "won");
    ASSERT_EQ(summary["log"].size(), 1u) << summary["log"].dump(2);
    EXPECT_EQ(summary["log"][0]["level"], "warning");
    EXPECT_NE(summary["log"][0]["message"].get<std::string>().find("cannot be written"), std::string::npos);
}

}  // namespace
