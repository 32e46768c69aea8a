// What a cut costs. A hinged sliceable block (a 4 by 0.4 box with a box mesh,
// a kinematic body, a box collider and one hinge to a kinematic pin) is cut
// by the flying blade, the way a swipe cuts it in play: the blade's flight
// raises OnSliceableReached and the slice controller cuts the block.
//
// Cut of one block, in a bare headless world (runtime, physics, tweens and
// the managers a cut calls on), each iteration on a fresh block built with
// the timer paused:
//   BM_CutGeometry      the slicer's plan of the cut: mesh and shape halves
//                       (nothing changes, so the same block serves again)
//   BM_CutPieces        Slice() called directly: the plan and both pieces
//                       (the copy, the new polygon colliders, the masses)
//   BM_CutHingedBlock   the frame in which the blade's event is handled and
//                       the cut made, and the frame after it, in which the
//                       pieces' new shapes and hinges reach the physics world
//                       and the pieces sort out their hinge
//   BM_IdleFramePair    the same two frames with the blade flying past the
//                       block: what the two frames cost without a cut
// So: pieces = CutPieces - CutGeometry; physics and bookkeeping of the cut =
// CutHingedBlock - IdleFramePair - CutPieces.
//
// A level frame with two cuts, in the headless game with a level in play
// (floor, ledge, soft head): two hinged blocks lie on one vertical swipe
// line, near enough to its start that the blade's first flight step raises
// both cuts in one frame. Each iteration is one swipe on two fresh blocks;
// its sample is the frame of the first flight step.
//   BM_FrameWithTwoCuts   that frame with both cuts
//   BM_FrameWithoutCut    the same frame of a flight whose line misses the
//                         blocks
// The counters give the 99th percentile of those frames, in ms and as a
// fraction of a 120 Hz frame (8.33 ms), and the same for the frame after.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "GameRegistration.h"
#include "app/Game.h"
#include "app/RunRecord.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SettingsStore.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/tween/TweenSystem.h"
#include "framework/EventManager.h"
#include "levels/GameController.h"
#include "presentation/ParticleManager.h"
#include "presentation/SoundManager.h"
#include "slicing/SliceBoard.h"
#include "slicing/SliceController.h"
#include "slicing/SliceFlash.h"
#include "slicing/SliceableObject.h"

namespace {
using bench::kBudgetMs;
using bench::kDt;
using bench::Percentile;
constexpr int kSliceableLayer = 13;
constexpr glm::vec3 kBlockSize{4.0f, 0.4f, 1.0f};

using Clock = std::chrono::steady_clock;
double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }



// The blade and the controller, as a slicing scene holds them.
SliceFlash* AddSlicing(engine::Runtime& rt) {
    engine::GameObject* flashObject = rt.CreateObject("Flash");
    flashObject->SetActive(false);
    flashObject->AddComponent<engine::TrailRenderer>();
    flashObject->AddComponent<engine::MeshRenderer>();
    auto* sphere = flashObject->AddComponent<engine::CircleCollider>();
    sphere->SetRadius(0.3f);
    sphere->SetTrigger(true);
    engine::GameObject* knife = rt.CreateObject("Knife", &flashObject->transform());
    knife->SetActive(false);
    auto* flash = flashObject->AddComponent<SliceFlash>();
    flash->m_Knife = knife;
    flashObject->SetActive(true);
    rt.CreateObject("SliceController")->AddComponent<SliceController>();
    return flash;
}

// A block of the sliceable layer hung at its left end from a kinematic pin,
// both under `parent`. Returns the block; the pin is the block's first
// hinge's connected body.
engine::GameObject* HingedBlock(engine::Runtime& rt, engine::Transform* parent, const glm::vec3& at) {
    const glm::vec3 pinAt = at + glm::vec3(-1.8f, 0.0f, 0.0f);
    engine::GameObject* pin = rt.CreateObject("HingePoint", parent);
    pin->transform().SetPosition(pinAt);
    auto* anchor = pin->AddComponent<engine::Rigidbody>();
    anchor->SetKinematic(true);

    engine::GameObject* o = rt.CreateObject("SliceableBlock", parent);
    o->SetLayer(kSliceableLayer);
    o->transform().SetPosition(at);
    auto* rb = o->AddComponent<engine::Rigidbody>();
    rb->SetMass(2.0f);
    rb->SetKinematic(true);
    o->AddComponent<engine::BoxCollider>()->SetSize(kBlockSize);
    o->AddComponent<engine::MeshRenderer>()->SetMesh(std::make_shared<engine::Mesh>(engine::MeshFactory::Box(kBlockSize)));
    auto* hinge = o->AddComponent<engine::HingeJoint>();
    hinge->SetConnectedBody(anchor);
    hinge->SetAnchor(pinAt - at);
    o->AddComponent<SliceableObject>();
    return o;
}

// A vertical swipe down through x = `x`, from `top` to `bottom`, crossing
// `blocks` (each entered at its top face).
SliceBoard::SliceInfo VerticalSwipe(float x, float top, float bottom, const std::vector<engine::GameObject*>& blocks) {
    SliceBoard::SliceInfo info;
    info.LineStartPosition = {x, top, 0.0f};
    info.LineEndPosition = {x, bottom, 0.0f};
    for (engine::GameObject* b : blocks)
        info.SliceableInfos.push_back({b->ref(), {x, b->transform().position().y + 0.5f * kBlockSize.y, 0.0f}});
    return info;
}

// A cut plane as the controller makes it from a vertical swipe at `x`.
SliceController::CuttingPlane VerticalPlane(float x) { return SliceController::PlaneOf({x, 4.0f, 0.0f}, {x, -4.0f, 0.0f}); }

// A headless world with physics, tweens and the managers a cut calls on.
struct BareWorld {
    bench::TempFolder dir{"slice-bench"};
    engine::TweenSystem tweens;
    std::unique_ptr<engine::Runtime> rt;
    std::unique_ptr<engine::PhysicsWorld> physics;
    SliceFlash* flash = nullptr;
    engine::GameObject* root = nullptr;

    BareWorld() {
        engine::Log::SetConsoleEnabled(false);
        RegisterGame();
        engine::SettingsStore::Get().Open(dir.path / "settings.json");
        rt = std::make_unique<engine::Runtime>();
        physics = std::make_unique<engine::PhysicsWorld>();
        rt->AddSystem(physics.get());
        rt->AddSystem(&tweens);
        rt->CreateObject("EventManager")->AddComponent<Velmo::Tech::EventManager>();
        auto* fx = rt->CreateObject("ParticleManager");
        fx->SetActive(false);
        ParticleManager::Config row;
        row.particle = Particles::Slice;
        row.particleEffect = engine::Assets::LoadTemplate("Effect_Slice");
        fx->AddComponent<ParticleManager>()->particlesConfiguration = {row};
        fx->SetActive(true);
        auto* sound = rt->CreateObject("SoundManager");
        sound->SetActive(false);
        sound->AddComponent<engine::AudioSource>();
        sound->AddComponent<SoundManager>()->audioConfiguration = {{Sounds::SliceSound, "Slice"}};
        sound->SetActive(true);
        GameController::Instance();
        flash = AddSlicing(*rt);
        root = rt->CreateObject("LEVEL");
        rt->Frame(kDt);
    }
    ~BareWorld() {
        rt.reset();
        physics.reset();
        engine::SettingsStore::Get().Open({});
    }
    // Removes everything under the level root and lets the world settle.
    void Clear() {
        for (engine::Transform* child : root->transform().children()) rt->Destroy(&child->gameObject());
        rt->Frame(kDt);
    }
    int Sliceables() const { return static_cast<int>(rt->FindAll<SliceableObject>().size()); }
};

void BM_CutGeometry(benchmark::State& state) {
    BareWorld w;
    engine::GameObject* block = HingedBlock(*w.rt, &w.root->transform(), {0.0f, 3.0f, 0.0f});
    w.rt->Frame(kDt);
    const auto* sliceable = block->GetComponent<SliceableObject>();
    const SliceController::CuttingPlane plane = VerticalPlane(0.5f);
    for (auto _ : state) {
        auto cut = sliceable->PlanCut(plane.a, plane.normal);
        if (!cut) {
            state.SkipWithError("the plane missed the block");
            return;
        }
        benchmark::DoNotOptimize(cut);
    }
}
BENCHMARK(BM_CutGeometry)->Unit(benchmark::kMicrosecond);

void BM_CutPieces(benchmark::State& state) {
    BareWorld w;
    const SliceController::CuttingPlane plane = VerticalPlane(0.5f);
    for (auto _ : state) {
        state.PauseTiming();
        w.Clear();
        engine::GameObject* block = HingedBlock(*w.rt, &w.root->transform(), {0.0f, 3.0f, 0.0f});
        w.rt->Frame(kDt);
        auto* sliceable = block->GetComponent<SliceableObject>();
        state.ResumeTiming();
        auto pieces = sliceable->Slice(plane.a, plane.normal);
        state.PauseTiming();
        if (!pieces || !pieces->positive) {
            state.SkipWithError("the block was not cut in two");
            return;
        }
        w.rt->Frame(kDt);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CutPieces)->Unit(benchmark::kMicrosecond)->Iterations(300);

// One flight of the blade down the line at `x` over a fresh block at the
// origin's right; the two frames from the flight's start are timed. With
// `cut`, the line crosses the block and its first flight step cuts it.
void CutFrames(benchmark::State& state, bool cut) {
    BareWorld w;
    std::vector<double> cutFrame, nextFrame;
    for (auto _ : state) {
        state.PauseTiming();
        w.Clear();
        engine::GameObject* block = HingedBlock(*w.rt, &w.root->transform(), {0.0f, 3.0f, 0.0f});
        w.rt->Frame(kDt);
        // The miss flies the same line well clear of the block.
        SliceBoard::SliceInfo info =
            cut ? VerticalSwipe(0.5f, 4.0f, -4.0f, {block}) : VerticalSwipe(8.0f, 4.0f, -4.0f, {});
        w.flash->HandleFlash(info);
        state.ResumeTiming();
        const auto t0 = Clock::now();
        w.rt->Frame(kDt);
        const auto t1 = Clock::now();
        w.rt->Frame(kDt);
        const auto t2 = Clock::now();
        state.PauseTiming();
        cutFrame.push_back(Ms(t0, t1));
        nextFrame.push_back(Ms(t1, t2));
        if (w.Sliceables() != (cut ? 2 : 1) || w.flash->handledSliceables().size() != (cut ? 1u : 0u)) {
            state.SkipWithError("the flight did not make the expected cut");
            return;
        }
        // The rest of the flight, so that the next one starts from rest.
        for (int i = 0; i < 20; ++i) w.rt->Frame(kDt);
        state.ResumeTiming();
    }
    state.counters["frame_ms"] = Percentile(cutFrame, 0.5);
    state.counters["next_frame_ms"] = Percentile(nextFrame, 0.5);
}

void BM_CutHingedBlock(benchmark::State& state) { CutFrames(state, true); }
void BM_IdleFramePair(benchmark::State& state) { CutFrames(state, false); }
BENCHMARK(BM_CutHingedBlock)->Unit(benchmark::kMicrosecond)->Iterations(300);
BENCHMARK(BM_IdleFramePair)->Unit(benchmark::kMicrosecond)->Iterations(300);

// Each iteration: two fresh hinged blocks at the left of the view, one above
// the other, a swipe down through both (or, without a cut, down a line to
// their right that crosses nothing), the whole flight, then the pieces
// cleared. The sample is the frame of the flight's first step and the frame
// after it.
void LevelFrame(benchmark::State& state, bool cut) {
    engine::Log::SetConsoleEnabled(false);
    bench::TempFolder dir("slice-bench");
    const Options o = bench::FrameLevelOptions(dir);
    RunRecord record;
    auto game = std::make_unique<Game>(o);
    // Through the splash into the level, the head come to rest on the floor.
    for (int i = 0; i < 600; ++i) {
        game->Frame(kDt);
        record.AfterFrame(game->runtime());
        const auto t = record.SceneTime();
        if (t && *t >= 3.0) break;
    }
    if (!record.SceneTime()) {
        state.SkipWithError("the level did not start");
        return;
    }
    engine::Runtime& rt = game->runtime();
    SliceFlash* flash = AddSlicing(rt);
    engine::GameObject* root = rt.CreateObject("SliceBenchProps");
    game->Frame(kDt);

    std::vector<double> frames, next;
    for (auto _ : state) {
        state.PauseTiming();
        for (engine::Transform* child : root->transform().children()) rt.Destroy(&child->gameObject());
        game->Frame(kDt);
        engine::GameObject* upper = HingedBlock(rt, &root->transform(), {-4.0f, 7.0f, 0.0f});
        engine::GameObject* lower = HingedBlock(rt, &root->transform(), {-4.0f, 6.4f, 0.0f});
        game->Frame(kDt);
        // The top faces are 0.7 and 1.3 below the line's start: both within
        // the blade's reach at its first step.
        SliceBoard::SliceInfo info = cut ? VerticalSwipe(-3.5f, 7.9f, -0.1f, {upper, lower})
                                         : VerticalSwipe(-0.5f, 7.9f, -0.1f, {});
        flash->HandleFlash(info);
        state.ResumeTiming();
        const auto t0 = Clock::now();
        game->Frame(kDt);
        const auto t1 = Clock::now();
        game->Frame(kDt);
        const auto t2 = Clock::now();
        state.PauseTiming();
        frames.push_back(Ms(t0, t1));
        next.push_back(Ms(t1, t2));
        const size_t raised = flash->handledSliceables().size();
        const size_t pieces = rt.FindAll<SliceableObject>().size();
        if (raised != (cut ? 2u : 0u) || pieces != (cut ? 4u : 2u)) {
            state.SkipWithError(("expected " + std::string(cut ? "two cuts" : "no cut") + " in the first flight step, got " +
                                 std::to_string(raised) + " raised and " + std::to_string(pieces) + " pieces")
                                    .c_str());
            return;
        }
        for (int i = 0; i < 20; ++i) {
            game->Frame(kDt);
            record.AfterFrame(rt);
        }
        if (record.Summary()["result"] != "none") {
            state.SkipWithError("the level ended while it was measured");
            return;
        }
        state.ResumeTiming();
    }
    const double p99 = Percentile(frames, 0.99);
    state.counters["p50_ms"] = Percentile(frames, 0.50);
    state.counters["p99_ms"] = p99;
    state.counters["p99_of_120Hz"] = p99 / kBudgetMs;
    state.counters["next_p99_ms"] = Percentile(next, 0.99);
    state.counters["next_p99_of_120Hz"] = Percentile(next, 0.99) / kBudgetMs;
    game.reset();
}

void BM_FrameWithTwoCuts(benchmark::State& state) { LevelFrame(state, true); }
void BM_FrameWithoutCut(benchmark::State& state) { LevelFrame(state, false); }
BENCHMARK(BM_FrameWithTwoCuts)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_FrameWithoutCut)->Unit(benchmark::kMillisecond)->Iterations(200);
}  // namespace

BENCHMARK_MAIN();
