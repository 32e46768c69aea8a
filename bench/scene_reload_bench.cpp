// A reload of the game scene with the build of a typical level, against the
// JSON parse of that level's files (scene, templates table, level, templates).
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/Game.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"

namespace {
const char* kLevel = "levels/draw/level02.json";
const std::vector<std::string> kFiles = {
    "scenes/draw/game.json",           "game_constant.json",           kLevel,
    "templates/BoyWithCap_Head.json",  "templates/BoyWithCap_Body.json", "templates/StaticPlatform1.json",
    "templates/SoftbodyAttachPoint.json",
    // The templates the game scene nests: the heads-up widgets, settings, hints and help.
    "templates/Hud.json", "templates/HudLevelNumber.json", "templates/HudZoningBar.json", "templates/HudCoins.json",
    "templates/HudLevelProgress.json", "templates/SettingsPanel.json", "templates/Onboarding.json",
    "templates/OnboardingHand.json", "templates/HelpBlob.json",
};

std::string Slurp(const std::string& name) {
    std::ifstream in(engine::Assets::Root() / name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void BM_ParseLevelFiles(benchmark::State& state) {
    std::vector<std::string> texts;
    for (const auto& f : kFiles) texts.push_back(Slurp(f));
    for (auto _ : state)
        for (const auto& t : texts) benchmark::DoNotOptimize(nlohmann::json::parse(t));
}
BENCHMARK(BM_ParseLevelFiles);

void BM_SceneReloadWithLevelBuild(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    char pattern[] = "/tmp/headway-bench-XXXXXX";
    const std::string dir = mkdtemp(pattern);
    Options o;
    o.headless = true;
    o.dataDir = dir;
    o.level = 2;
    auto game = std::make_unique<Game>(o);
    for (int i = 0; i < 60; ++i) game->Frame(1.0f / 60.0f);  // past the splash
    auto& rt = game->runtime();
    if (rt.activeSceneIndex() != 1 || !rt.Find("LEVEL")) {
        state.SkipWithError("the game scene did not load");
        return;
    }
    for (auto _ : state) {
        rt.LoadScene(1);
        rt.Frame(0.0f);  // the load, the first-frame hooks, no physics step
    }
    game.reset();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SceneReloadWithLevelBuild)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
