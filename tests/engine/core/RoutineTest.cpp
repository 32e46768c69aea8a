// Timed routines (scaled waits, next-frame waits, dying with their owner,
// stopping) and delayed and repeated calls.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "HookRecorder.h"
#include "engine/core/Routine.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

using coretest::AddRecorder;
using coretest::HookRecorder;
using ::testing::ElementsAre;

namespace {

constexpr float kFrame = 0.125f;  // exact in binary: frame counts come out exact

// Counts live routine frames: a local of this type dies with its routine's frame.
struct FrameProbe {
    explicit FrameProbe(int& alive) : alive_(alive) { ++alive_; }
    ~FrameProbe() { --alive_; }
    int& alive_;
};

engine::Routine WaitThenMark(float seconds, bool* done, double* resumedAt) {
    co_await engine::WaitForSeconds{seconds};
    *done = true;
    *resumedAt = engine::Time::time();
}

engine::Routine Ticker(int* ticks, int* alive) {
    FrameProbe probe(*alive);
    for (;;) {
        ++*ticks;
        co_await engine::NextFrame{};
    }
}

engine::Routine RecordFrames(std::vector<uint64_t>* frames, int count) {
    for (int i = 0; i < count; ++i) {
        co_await engine::NextFrame{};
        frames->push_back(engine::Time::frameCount());
        HookRecorder::Log().push_back("resume");
    }
}

class CoreRoutine : public ::testing::Test {
protected:
    void SetUp() override { HookRecorder::Log().clear(); }
    // What the routines write to; declared before the runtime, which tears
    // down the routines still running at the end of a test.
    int ticks = 0, ticksB = 0, alive = 0, otherAlive = 0, steps = 0, after = 0;
    bool done = false;
    double resumedAt = -1.0;
    std::vector<uint64_t> frames;
    engine::Runtime rt;
};

// WaitForSeconds counts scaled game time: at half speed it takes twice the frames.
struct ScaleCase {
    float scale;
    int frames;  // frames of kFrame for a 1 s wait
};
void PrintTo(const ScaleCase& c, std::ostream* os) {
    *os << "scale " << c.scale;
}
class CoreRoutineScale : public CoreRoutine, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(CoreRoutineScale, WaitForSecondsCountsScaledTime) {
    engine::Time::SetTimeScale(GetParam().scale);
    HookRecorder* c = AddRecorder(rt.CreateObject("O"), "O");
    c->StartCoroutine(WaitThenMark(1.0f, &done, &resumedAt));
    int count = 0;
    while (!done && count < 100) {
        rt.Frame(kFrame);
        ++count;
    }
    EXPECT_EQ(count, GetParam().frames);
    EXPECT_NEAR(resumedAt, 1.0, 1e-6);
    EXPECT_EQ(rt.routineCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Core, CoreRoutineScale,
                         ::testing::Values(ScaleCase{1.0f, 8}, ScaleCase{0.5f, 16}, ScaleCase{2.0f, 4}));

TEST_F(CoreRoutine, WaitForSecondsNeverEndsWhileTimeIsStopped) {
    HookRecorder* c = AddRecorder(rt.CreateObject("O"), "O");
    c->StartCoroutine(WaitThenMark(0.5f, &done, &resumedAt));
    engine::Time::SetTimeScale(0.0f);
    for (int i = 0; i < 50; ++i) rt.Frame(kFrame);
    EXPECT_FALSE(done);
    engine::Time::SetTimeScale(1.0f);
    for (int i = 0; i < 4; ++i) rt.Frame(kFrame);
    EXPECT_TRUE(done);
}

TEST_F(CoreRoutine, NextFrameResumesOncePerFrameAfterUpdate) {
    bool started = false;
    AddRecorder(rt.CreateObject("O"), "O", {{"Update", [&](HookRecorder& self) {
                                                 if (started) return;
                                                 started = true;
                                                 self.StartCoroutine(RecordFrames(&frames, 3));
                                             }}});
    rt.Frame(kFrame);  // started in this frame's Update (frame count 0): no resume yet
    EXPECT_TRUE(frames.empty());
    for (int i = 0; i < 5; ++i) rt.Frame(kFrame);
    EXPECT_THAT(frames, ElementsAre(1u, 2u, 3u));
    // Each resume comes after that frame's Update and before its LateUpdate.
    const auto& log = HookRecorder::Log();
    for (size_t i = 0; i < log.size(); ++i)
        if (log[i] == "resume") {
            ASSERT_GT(i, 0u);
            ASSERT_LT(i + 1, log.size());
            EXPECT_EQ(log[i - 1], "O.Update");
            EXPECT_EQ(log[i + 1], "O.LateUpdate");
        }
    EXPECT_EQ(rt.routineCount(), 0u);
}

// The routine's frame is freed, and it is never resumed again, once its owner
// is destroyed or deactivated.
struct KillCase {
    const char* name;
    void (*kill)(engine::Runtime&, engine::GameObject* parent, engine::GameObject* self, HookRecorder* owner);
    bool freedAtOnce;  // false: at the end of the frame
};
void PrintTo(const KillCase& c, std::ostream* os) {
    *os << c.name;
}
class CoreRoutineOwner : public CoreRoutine, public ::testing::WithParamInterface<KillCase> {};

TEST_P(CoreRoutineOwner, RoutineDiesWithItsOwner) {
    engine::GameObject* parent = rt.CreateObject("Parent");
    engine::GameObject* self = rt.CreateObject("Self", &parent->transform());
    const engine::ObjectRef parentRef = parent->ref(), selfRef = self->ref();
    HookRecorder* owner = AddRecorder(self, "S");
    owner->StartCoroutine(Ticker(&ticks, &alive));
    for (int i = 0; i < 3; ++i) rt.Frame(kFrame);
    ASSERT_GE(ticks, 3);  // its first run, then once a frame
    ASSERT_EQ(alive, 1);

    GetParam().kill(rt, parent, self, owner);
    if (GetParam().freedAtOnce) {
        EXPECT_EQ(alive, 0);
    }
    rt.Frame(kFrame);
    EXPECT_EQ(alive, 0);
    const int after = ticks;
    // Coming back to life does not bring the routine back.
    if (parentRef) parentRef->SetActive(true);
    if (selfRef) selfRef->SetActive(true);
    for (int i = 0; i < 3; ++i) rt.Frame(kFrame);
    EXPECT_EQ(ticks, after);
    EXPECT_EQ(rt.routineCount(), 0u);
}

using Obj = engine::GameObject;
INSTANTIATE_TEST_SUITE_P(
    Core, CoreRoutineOwner,
    ::testing::Values(
        KillCase{"Destroy", [](engine::Runtime& rt, Obj*, Obj* self, HookRecorder*) { rt.Destroy(self); }, false},
        KillCase{"DestroyParent", [](engine::Runtime& rt, Obj* parent, Obj*, HookRecorder*) { rt.Destroy(parent); },
                 false},
        KillCase{"DestroyImmediate",
                 [](engine::Runtime& rt, Obj*, Obj* self, HookRecorder*) { rt.DestroyImmediate(self); }, true},
        KillCase{"DestroyComponent",
                 [](engine::Runtime& rt, Obj*, Obj*, HookRecorder* owner) { rt.DestroyImmediate(owner); }, true},
        KillCase{"Deactivate", [](engine::Runtime&, Obj*, Obj* self, HookRecorder*) { self->SetActive(false); }, true},
        KillCase{"DeactivateParent",
                 [](engine::Runtime&, Obj* parent, Obj*, HookRecorder*) { parent->SetActive(false); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CoreRoutine, StartingOnAnInactiveObjectDoesNothing) {
    engine::GameObject* o = rt.CreateObject("O");
    HookRecorder* c = AddRecorder(o, "O");
    o->SetActive(false);
    c->StartCoroutine(Ticker(&ticks, &alive));
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(rt.routineCount(), 0u);
}

TEST_F(CoreRoutine, StopAllCoroutinesStopsOnlyThatComponentsRoutines) {
    engine::GameObject* o = rt.CreateObject("O");
    HookRecorder* a = AddRecorder(o, "A");
    HookRecorder* b = AddRecorder(o, "B");
    int& ticksA = ticks;
    a->StartCoroutine(Ticker(&ticksA, &alive));
    a->StartCoroutine(Ticker(&ticksA, &alive));
    b->StartCoroutine(Ticker(&ticksB, &alive));
    rt.Frame(kFrame);
    rt.Frame(kFrame);
    ASSERT_EQ(alive, 3);
    a->StopAllCoroutines();
    EXPECT_EQ(alive, 1);
    const int stoppedA = ticksA, stoppedB = ticksB;
    for (int i = 0; i < 3; ++i) rt.Frame(kFrame);
    EXPECT_EQ(ticksA, stoppedA);
    EXPECT_EQ(ticksB, stoppedB + 3);
    EXPECT_EQ(rt.routineCount(), 1u);
    // The component can start new ones afterwards.
    a->StartCoroutine(Ticker(&ticksA, &alive));
    EXPECT_EQ(ticksA, stoppedA + 1);
    for (int i = 0; i < 3; ++i) rt.Frame(kFrame);
    EXPECT_GE(ticksA, stoppedA + 3);
}

// A routine that stops its owner's routines (itself among them) is not resumed
// again, whether it does so on its first run or after a wait.
engine::Routine StopsItself(HookRecorder* owner, bool waitFirst, int* after, int* alive) {
    FrameProbe probe(*alive);
    if (waitFirst) co_await engine::NextFrame{};
    owner->StopAllCoroutines();
    co_await engine::NextFrame{};
    ++*after;
}

TEST_F(CoreRoutine, StopAllCoroutinesFromInsideARoutine) {
    for (bool waitFirst : {true, false}) {
        SCOPED_TRACE(waitFirst ? "after a wait" : "on its first run");
        HookRecorder* c = AddRecorder(rt.CreateObject("O"), "O");
        after = alive = otherAlive = 0;
        c->StartCoroutine(Ticker(&ticks, &otherAlive));
        c->StartCoroutine(StopsItself(c, waitFirst, &after, &alive));
        for (int i = 0; i < 4; ++i) rt.Frame(kFrame);
        EXPECT_EQ(after, 0);
        EXPECT_EQ(alive, 0);
        EXPECT_EQ(otherAlive, 0);
        EXPECT_EQ(rt.routineCount(), 0u);
    }
}

// A routine started from a running routine stops every routine of the owner on
// its first run, the one that started it included, while that one is still
// running: both end once they suspend, and neither is resumed again.
engine::Routine Inner(HookRecorder* owner, int* alive, int* after) {
    FrameProbe probe(*alive);
    owner->StopAllCoroutines();
    co_await engine::NextFrame{};
    ++*after;
}
engine::Routine Outer(HookRecorder* owner, int* alive, int* after) {
    FrameProbe probe(*alive);
    co_await engine::NextFrame{};
    owner->StartCoroutine(Inner(owner, alive, after));
    ++*after;  // this step still runs to its next wait
    co_await engine::NextFrame{};
    ++*after;
}

TEST_F(CoreRoutine, ARoutineStartedByARoutineStopsBoth) {
    HookRecorder* c = AddRecorder(rt.CreateObject("O"), "O");
    c->StartCoroutine(Outer(c, &alive, &after));
    for (int i = 0; i < 5; ++i) rt.Frame(kFrame);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(rt.routineCount(), 0u);
}

// A routine that destroys or deactivates its own object: deferred, it runs on
// to its next wait and is gone with the object at the end of the frame; at
// once or by deactivation, it is never resumed again.
struct SelfKillCase {
    const char* name;
    int mode;  // 0 Destroy, 1 DestroyImmediate, 2 SetActive(false)
    bool waitFirst;
};
engine::Routine KillsItsObject(HookRecorder* owner, SelfKillCase how, int* steps, int* alive) {
    FrameProbe probe(*alive);
    if (how.waitFirst) co_await engine::WaitForSeconds{0.25f};
    engine::GameObject& o = owner->gameObject();
    if (how.mode == 0) owner->runtime().Destroy(&o);
    if (how.mode == 1) owner->runtime().DestroyImmediate(&o);
    if (how.mode == 2) o.SetActive(false);
    ++*steps;  // the rest of this step still runs
    co_await engine::NextFrame{};
    ++*steps;
}
void PrintTo(const SelfKillCase& c, std::ostream* os) {
    *os << c.name;
}
class CoreRoutineSelfKill : public CoreRoutine, public ::testing::WithParamInterface<SelfKillCase> {};

TEST_P(CoreRoutineSelfKill, RoutineEndsItsOwnObject) {
    engine::GameObject* o = rt.CreateObject("O");
    HookRecorder* c = AddRecorder(o, "O");
    const engine::ObjectRef ref = o->ref();
    c->StartCoroutine(KillsItsObject(c, GetParam(), &steps, &alive));
    for (int i = 0; i < 5; ++i) rt.Frame(kFrame);
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(rt.routineCount(), 0u);
    EXPECT_EQ(static_cast<bool>(ref), GetParam().mode == 2);
    if (GetParam().mode != 2) {
        EXPECT_EQ(HookRecorder::HooksOf("O").back(), "OnDestroy");
    }
}

INSTANTIATE_TEST_SUITE_P(Core, CoreRoutineSelfKill,
                         ::testing::Values(SelfKillCase{"DestroyAfterWait", 0, true},
                                           SelfKillCase{"DestroyImmediateAfterWait", 1, true},
                                           SelfKillCase{"DeactivateAfterWait", 2, true},
                                           SelfKillCase{"DestroyOnFirstRun", 0, false},
                                           SelfKillCase{"DestroyImmediateOnFirstRun", 1, false},
                                           SelfKillCase{"DeactivateOnFirstRun", 2, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- delayed calls

class CoreInvoke : public ::testing::Test {
protected:
    void SetUp() override { HookRecorder::Log().clear(); }
    engine::Runtime rt;
};

struct RepeatCase {
    float scale;
    int firstFrame;  // frame of the first call at 5 s of game time
};
void PrintTo(const RepeatCase& c, std::ostream* os) {
    *os << "scale " << c.scale;
}
class CoreInvokeScale : public CoreInvoke, public ::testing::WithParamInterface<RepeatCase> {};

TEST_P(CoreInvokeScale, InvokeRepeatingFirstAfterTheDelayThenEveryRate) {
    engine::Time::SetTimeScale(GetParam().scale);
    HookRecorder* c = AddRecorder(rt.CreateObject("O"), "O");
    std::vector<double> times;
    std::vector<int> frames;
    int frame = 0;
    c->InvokeRepeating(
        [&] {
            times.push_back(engine::Time::time());
            frames.push_back(frame);
        },
        5.0f, 3.0f);
    while (engine::Time::time() < 12.0) {
        ++frame;
        rt.Frame(kFrame);
    }
    ASSERT_EQ(times.size(), 3u);
    EXPECT_NEAR(times[0], 5.0, 1e-6);
    EXPECT_NEAR(times[1], 8.0, 1e-6);
    EXPECT_NEAR(times[2], 11.0, 1e-6);
    EXPECT_EQ(frames[0], GetParam().firstFrame);
}

INSTANTIATE_TEST_SUITE_P(Core, CoreInvokeScale, ::testing::Values(RepeatCase{1.0f, 40}, RepeatCase{0.5f, 80}));

TEST_F(CoreInvoke, InvokeRunsOnceAfterItsDelay) {
    HookRecorder* c = AddRecorder(rt.CreateObject("O"), "O");
    std::vector<double> times;
    c->Invoke([&] { times.push_back(engine::Time::time()); }, 2.0f);
    for (int i = 0; i < 40; ++i) rt.Frame(kFrame);
    ASSERT_EQ(times.size(), 1u);
    EXPECT_NEAR(times[0], 2.0, 1e-6);
}

TEST_F(CoreInvoke, CancelInvokeDropsPendingAndRepeatingCalls) {
    engine::GameObject* o = rt.CreateObject("O");
    HookRecorder* a = AddRecorder(o, "A");
    HookRecorder* b = AddRecorder(o, "B");
    int onceA = 0, repeatA = 0, repeatB = 0;
    a->Invoke([&] { ++onceA; }, 3.0f);
    a->InvokeRepeating([&] { ++repeatA; }, 1.0f, 1.0f);
    b->InvokeRepeating([&] { ++repeatB; }, 1.0f, 1.0f);
    for (int i = 0; i < 20; ++i) rt.Frame(kFrame);  // 2.5 s: two repeats each
    ASSERT_EQ(repeatA, 2);
    a->CancelInvoke();
    for (int i = 0; i < 40; ++i) rt.Frame(kFrame);  // to 7.5 s
    EXPECT_EQ(onceA, 0);
    EXPECT_EQ(repeatA, 2);
    EXPECT_EQ(repeatB, 7);
}

TEST_F(CoreInvoke, ARepeatingCallCanCancelItself) {
    HookRecorder* c = AddRecorder(rt.CreateObject("O"), "O");
    int calls = 0;
    c->InvokeRepeating(
        [&] {
            if (++calls == 2) c->CancelInvoke();
        },
        0.5f, 0.5f);
    for (int i = 0; i < 40; ++i) rt.Frame(kFrame);
    EXPECT_EQ(calls, 2);
}

TEST_F(CoreInvoke, CallsDieWithTheirOwner) {
    engine::GameObject* o = rt.CreateObject("O");
    HookRecorder* c = AddRecorder(o, "O");
    int calls = 0;
    c->InvokeRepeating([&] { ++calls; }, 1.0f, 1.0f);
    c->Invoke([&] { ++calls; }, 2.0f);
    for (int i = 0; i < 12; ++i) rt.Frame(kFrame);  // 1.5 s
    ASSERT_EQ(calls, 1);
    rt.Destroy(o);
    for (int i = 0; i < 40; ++i) rt.Frame(kFrame);
    EXPECT_EQ(calls, 1);
}

}  // namespace
