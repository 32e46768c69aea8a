// Scene data that cannot be used at start-up ends the game with exit code 2
// and one line naming the file and the field, in the headless runner and in
// the window runner (through SDL's offscreen video driver), never a crash.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "RunGame.h"
#include "TempDir.h"

namespace {
namespace fs = std::filesystem;

struct StartupCase {
    const char* name;
    // Spoils a copy of the shipped data folder; returns the folder to give --assets.
    std::function<fs::path(const TempDir& dir, const fs::path& assets)> spoil;
    std::vector<std::string> args;
    // Each must be in the one line; "@assets" is the folder given to --assets.
    std::vector<std::string> mentions;
    // The error comes from the start-up scene's first frame (the window is open by then).
    bool firstFrame = false;
};

const char* kSplashHead = R"({"name": "Splash", "settings": {}, "objects": [{"name": "Splash", "components": [)";

const StartupCase kCases[] = {
    {"NoBuildListForTheEdition",
     [](const TempDir&, const fs::path& assets) {
         fs::remove_all(assets / "scenes" / "slice");
         return assets;
     },
     {"--edition", "slice"},
     {"assets/scenes/slice/build.json", "--edition", "no build list"}},
    {"BuildListNamesAMissingScene",
     [](const TempDir& dir, const fs::path& assets) {
         dir.Write("assets/scenes/draw/build.json", R"({"scenes": ["scenes/splash.json", "scenes/draw/missing.json"]})");
         return assets;
     },
     {},
     {"assets/scenes/draw/build.json", "scenes[1]", "assets/scenes/draw/missing.json", "no such asset"}},
    {"UnknownComponentInTheSplashScene",
     [](const TempDir& dir, const fs::path& assets) {
         dir.Write("assets/scenes/splash.json", std::string(kSplashHead) + R"({"type": "NoSuchComponent"}]}]})");
         return assets;
     },
     {},
     {"assets/scenes/splash.json", "objects[0].components[0].type", "NoSuchComponent"}},
    {"SplashFieldOfTheWrongType",
     [](const TempDir& dir, const fs::path& assets) {
         dir.Write("assets/scenes/splash.json",
                   std::string(kSplashHead) + R"({"type": "SplashFade", "SPLASH_SCREEN_LOAD_TIME": "soon"}]}]})");
         return assets;
     },
     {},
     {"assets/scenes/splash.json", "Splash.SplashFade.SPLASH_SCREEN_LOAD_TIME", "expected a number"},
     true},
    {"UnknownScene", [](const TempDir&, const fs::path& assets) { return assets; },
     {"--scene", "nosuch"},
     {"assets/scenes/nosuch.json", "--scene", "no scene named \"nosuch\""}},
    {"SceneThatIsNotJson",
     [](const TempDir& dir, const fs::path& assets) {
         dir.Write("assets/scenes/broken.json", "{ this is not json");
         return assets;
     },
     {"--scene", "broken"},
     {"assets/scenes/broken.json", "not valid JSON"}},
    {"SplashObjectsNestedFiftyThousandDeep",
     [](const TempDir& dir, const fs::path& assets) {
         std::string nest;
         for (int i = 0; i < 50000; ++i) nest += R"({"name": "N", "children": [)";
         nest += "{}";
         for (int i = 0; i < 50000; ++i) nest += "]}";
         dir.Write("assets/scenes/splash.json", R"({"name": "Splash", "objects": [)" + nest + "]}");
         return assets;
     },
     {},
     {"assets/scenes/splash.json", "objects[0].children[0].children[0]", "objects nest at most 64 deep"}},
    {"AssetsFolderMovedAway",
     [](const TempDir& dir, const fs::path& assets) {
         fs::rename(assets, dir / "assets-moved");
         return assets;
     },
     {},
     {"@assets", "--assets", "no such folder"}},
};

enum class Runner { Headless, Window };

void PrintTo(const StartupCase& c, std::ostream* os) { *os << c.name; }
void PrintTo(Runner r, std::ostream* os) { *os << (r == Runner::Headless ? "headless" : "window"); }

struct StartupErrorTest : ::testing::TestWithParam<std::tuple<StartupCase, Runner>> {
    TempDir dir;
};

TEST_P(StartupErrorTest, ExitsWithTwoAndOneLineNamingTheFileAndTheField) {
    const auto& [c, runner] = GetParam();
    const fs::path copy = dir / "assets";
    fs::copy(HEADWAY_ASSETS_DIR, copy, fs::copy_options::recursive);
    const fs::path assets = c.spoil(dir, copy);

    std::vector<std::string> args{"--data-dir", (dir / "data").string(), "--assets", assets.string()};
    if (runner == Runner::Headless) args.insert(args.begin(), "--headless");
    args.insert(args.end(), c.args.begin(), c.args.end());
    // The window runner runs until its window closes: a start-up that went on
    // past its error is stopped, and fails on its exit code.
    std::vector<std::string> launcher{"env", "SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"};
    // An open window has loaded the GL driver (see kGlRunAsanOptions).
    if (runner == Runner::Window && c.firstFrame) launcher.push_back(kGlRunAsanOptions);
    launcher.insert(launcher.end(), {"timeout", "60"});
    const GameRun run = RunGame(args, (dir / "stderr.txt").string(), launcher);

    // Where no window can be opened the runner says so in one line of its own, with exit code 1.
    if (runner == Runner::Window && c.firstFrame && run.exitCode == 1 && run.err.rfind("headway: ", 0) == 0 &&
        std::count(run.err.begin(), run.err.end(), '\n') == 1 && run.err.find("assets/scenes") == std::string::npos)
        GTEST_SKIP() << "no window here: " << run.err;
    EXPECT_EQ(run.exitCode, 2) << run.err;
    EXPECT_TRUE(run.out.empty()) << run.out;
    EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_EQ(run.err.rfind("headway: ", 0), 0u) << run.err;
    for (std::string m : c.mentions) {
        if (m == "@assets") m = assets.string();
        EXPECT_NE(run.err.find(m), std::string::npos) << "\"" << m << "\" in: " << run.err;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, StartupErrorTest,
                         ::testing::Combine(::testing::ValuesIn(kCases), ::testing::Values(Runner::Headless, Runner::Window)),
                         [](const ::testing::TestParamInfo<StartupErrorTest::ParamType>& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) == Runner::Headless ? "_Headless" : "_Window");
                         });

}  // namespace

namespace {
int CountOf(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}
}  // namespace

// Lines logged while the game starts are held back until the splash scene is
// in place: a run that starts prints them once, the summary keeps them once;
// a start-up error keeps the held warnings before its own line.
TEST(StartupConsoleTest, HeldStartUpLinesReachTheConsoleOnce) {
    TempDir dir;
    dir.Write("data/settings.json", "{ this is not json");
    const GameRun started = RunGame({"--headless", "--data-dir", (dir / "data").string(), "--seconds", "1", "--summary", "-"},
                                    (dir / "stderr.txt").string());
    ASSERT_EQ(started.exitCode, 0) << started.err;
    EXPECT_EQ(CountOf(started.err, "settings.json.bak"), 1) << started.err;
    EXPECT_EQ(std::count(started.err.begin(), started.err.end(), '\n'), 1) << started.err;
    const auto summary = started.Summary();
    ASSERT_EQ(summary["log"].size(), 1u) << summary["log"].dump();
    EXPECT_EQ(summary["log"][0]["level"], "warning");

    dir.Write("data/settings.json", "{ this is not json");
    const fs::path assets = dir / "assets";
    fs::copy(HEADWAY_ASSETS_DIR, assets, fs::copy_options::recursive);
    fs::remove_all(assets / "scenes" / "slice");
    const GameRun failed = RunGame({"--headless", "--data-dir", (dir / "data").string(), "--assets", assets.string(),
                                    "--edition", "slice"},
                                   (dir / "stderr.txt").string());
    EXPECT_EQ(failed.exitCode, 2) << failed.err;
    ASSERT_EQ(std::count(failed.err.begin(), failed.err.end(), '\n'), 2) << failed.err;
    const auto firstLineEnd = failed.err.find('\n');
    EXPECT_NE(failed.err.substr(0, firstLineEnd).find("settings.json.bak"), std::string::npos) << failed.err;
    EXPECT_EQ(failed.err.find("headway: assets/scenes/slice/build.json"), firstLineEnd + 1) << failed.err;
}
