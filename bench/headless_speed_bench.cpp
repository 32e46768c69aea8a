// Headless speed, as game seconds per wall second: a solved level played with
// its solution for ten minutes of game time, the way the level checks and the
// replays run it (nothing drawn). Then the same frame level twice, plain and
// with four long chains drawn on it, for the cost of chains against a level
// without them. Each iteration is one whole run from the game's creation.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "BenchSupport.h"
#include "app/Game.h"
#include "app/InputScript.h"
#include "app/RunRecord.h"
#include "app/ScriptPlayer.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/render/DrawLists.h"

namespace {
using bench::kDt;

// Four zigzag strokes of 30 units across the frame level: four chains of about
// 30 nodes each, falling onto the floor and piling up.
const char* kFourChains = R"([
  {"t": 0.3, "type": "stroke", "duration": 1.0,
   "world": [[-6, 16], [6, 16], [6, 14.5], [-6, 14.5], [-6, 13], [-2, 13]]},
  {"t": 1.5, "type": "stroke", "duration": 1.0,
   "world": [[-6, 12], [6, 12], [6, 10.5], [-6, 10.5], [-6, 9], [-2, 9]]},
  {"t": 2.7, "type": "stroke", "duration": 1.0,
   "world": [[-6, 8], [6, 8], [6, 6.5], [-6, 6.5], [-6, 5], [-2, 5]]},
  {"t": 3.9, "type": "stroke", "duration": 1.0,
   "world": [[-6, 4], [6, 4], [6, 2.5], [-6, 2.5], [-6, 1], [-2, 1]]}
])";

// Nothing reads the draw lists in a headless run without a screenshot.
struct NothingDrawn {
    NothingDrawn() {
        engine::Log::SetConsoleEnabled(false);
        engine::DrawLists::SetDrawn(false);
    }
    ~NothingDrawn() { engine::DrawLists::SetDrawn(true); }
};

// Plays `seconds` of game time; returns the summary.
nlohmann::json Play(const Options& o, const InputScript* script, double seconds) {
    RunRecord record;
    std::optional<ScriptPlayer> player;
    if (script) player.emplace(*script);
    Game game(o);
    const int frames = static_cast<int>(seconds / kDt);
    for (int i = 0; i < frames; ++i) {
        if (player) player->BeforeFrame(game.input(), kDt, record.SceneTime());
        game.Frame(kDt);
        record.AfterFrame(game.runtime());
    }
    return record.Summary();
}

void Run(benchmark::State& state, const Options& o, const InputScript* script, double seconds,
         const std::function<std::string(const nlohmann::json&)>& check) {
    double wall = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const nlohmann::json summary = Play(o, script, seconds);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (const std::string problem = check(summary); !problem.empty()) {
            state.SkipWithError(problem.c_str());
            return;
        }
    }
    state.counters["game_s_per_wall_s"] = seconds * static_cast<double>(state.iterations()) / wall;
}

void BM_HeadlessSolvedLevel(benchmark::State& state) {
    NothingDrawn quiet;
    bench::TempFolder dir("speed-bench");
    Options o;
    o.headless = true;
    o.dataDir = dir.path / "data";
    o.level = 5;
    const InputScript script = InputScript::Load(engine::Assets::Root() / "solutions/draw/level05.json", kDt);
    Run(state, o, &script, 600.0, [](const nlohmann::json& s) {
        return s["result"] == "won" ? std::string() : "the solution did not win: " + s["result"].dump();
    });
}
BENCHMARK(BM_HeadlessSolvedLevel)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_HeadlessPlainLevel(benchmark::State& state) {
    NothingDrawn quiet;
    bench::TempFolder dir("speed-bench");
    const Options o = bench::FrameLevelOptions(dir);
    Run(state, o, nullptr, 60.0, [](const nlohmann::json& s) {
        return s["chains"].empty() ? std::string() : "a chain in the plain level";
    });
}
BENCHMARK(BM_HeadlessPlainLevel)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_HeadlessFourChains(benchmark::State& state) {
    NothingDrawn quiet;
    bench::TempFolder dir("speed-bench");
    Options o = bench::FrameLevelOptions(dir);
    // The frame level with ink for four strokes.
    std::string level = bench::kFrameLevel;
    level.replace(level.find("\"inkLength\": 80"), 15, "\"inkLength\": 200");
    o.levelFile = dir.path / "four-chains.json";
    std::ofstream(o.levelFile) << level;
    const InputScript script = InputScript::Parse(kFourChains, "four chains", kDt);
    Run(state, o, &script, 60.0, [](const nlohmann::json& s) {
        double nodes = 0;
        for (const auto& c : s["chains"]) nodes += c["nodes"].get<double>();
        return s["chains"].size() == 4 && nodes >= 110 ? std::string()
                                                       : "expected four chains of about 30 nodes, got " + s["chains"].dump();
    });
}
BENCHMARK(BM_HeadlessFourChains)->Unit(benchmark::kMillisecond)->Iterations(2);
}  // namespace

BENCHMARK_MAIN();
