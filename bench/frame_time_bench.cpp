// The frame time of a headless level in play: two drawn chains of 30 nodes
// fall onto a floor and onto the soft head, from the end of the first stroke
// for eight seconds of game time. Each iteration is one whole run; the
// counters give the 50th and 99th percentile of its frames and the 99th as a
// fraction of a 120 Hz frame (8.33 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "app/Game.h"
#include "app/InputScript.h"
#include "app/RunRecord.h"
#include "app/ScriptPlayer.h"
#include "engine/core/Log.h"

namespace {
using bench::kBudgetMs;
using bench::kDt;
using bench::Percentile;

// Two zigzag strokes of 30 units: 30 nodes each at the game's spacing.
const char* kInput = R"([
  {"t": 0.3, "type": "stroke", "duration": 1.0,
   "world": [[-6, 14], [6, 14], [6, 12], [-6, 12], [-6, 10], [-2, 10]]},
  {"t": 1.6, "type": "stroke", "duration": 1.0,
   "world": [[-6, 7], [6, 7], [6, 5], [-6, 5], [-6, 3], [-2, 3]]}
])";


void BM_LevelFrameWithTwoChains(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    bench::TempFolder dir("frame-bench");
    const Options o = bench::FrameLevelOptions(dir);

    std::vector<double> frames;
    double nodes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        RunRecord record;
        ScriptPlayer player(InputScript::Parse(kInput, "frame bench input", kDt));
        auto game = std::make_unique<Game>(o);
        state.ResumeTiming();
        // The splash, the strokes, then eight seconds of chains and head in play.
        for (int i = 0; i < static_cast<int>(11.0 / kDt); ++i) {
            player.BeforeFrame(game->input(), kDt, record.SceneTime());
            const auto start = std::chrono::steady_clock::now();
            game->Frame(kDt);
            const auto end = std::chrono::steady_clock::now();
            record.AfterFrame(game->runtime());
            const auto t = record.SceneTime();
            if (t && *t >= 1.3) frames.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        }
        state.PauseTiming();
        const auto summary = record.Summary();
        nodes = 0;
        for (const auto& c : summary["chains"]) nodes += c["nodes"].get<double>();
        if (summary["chains"].size() != 2 || nodes < 58) {
            state.SkipWithError(("expected two chains of 30 nodes, got " + summary["chains"].dump()).c_str());
            return;
        }
        if (summary["result"] != "none") {
            state.SkipWithError("the level ended while it was measured");
            return;
        }
        game.reset();
        state.ResumeTiming();
    }
    const double p99 = Percentile(frames, 0.99);
    state.counters["p50_ms"] = Percentile(frames, 0.50);
    state.counters["p99_ms"] = p99;
    state.counters["p99_of_120Hz"] = p99 / kBudgetMs;
    state.counters["nodes"] = nodes;
}
BENCHMARK(BM_LevelFrameWithTwoChains)->Unit(benchmark::kMillisecond)->Iterations(3);
}  // namespace

BENCHMARK_MAIN();
