// How tweens end: with their target, from inside their own callbacks, with
// the runtime, and without a system to run them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TweenScene.h"
#include "engine/core/Component.h"
#include "engine/core/Time.h"

using engine::Ease;
using engine::Tween;
using engine::TweenHandle;
using tweentest::ExpectNear;
using tweentest::kDt;
using tweentest::TweenScene;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Destroys an object from its Update, before the tweens run that frame.
class Destroyer : public engine::Component {
public:
    // Tested as a bool just before Destroy, so an empty reference makes Update do nothing.
    engine::ObjectRef victim;
    // Matched for equality with the frame count, so the component acts in one frame at most; if
    // that frame has already passed when it is set, nothing is destroyed.
    int atFrame = 0;
    void Update() override {
        if (engine::Time::frameCount() == static_cast<uint64_t>(atFrame) && victim) runtime().Destroy(victim.get());
    }
};

// Both cases end with the same checks: no callback after the destruction, both handles empty, and
// an unrelated tween running on to its end.
TEST(TweenLife, ATweenOnADestroyedObjectStopsWithoutCallbacks) {
    struct Case {
        const char* name;
        bool deferred;  // Destroy during a frame, gone at its end; or DestroyImmediate between frames
    };
    for (const Case c : {Case{"destroyed immediately", false}, Case{"destroyed during a frame", true}}) {
        SCOPED_TRACE(c.name);
        TweenScene scene;
        engine::GameObject* o = scene.Object("Mover");
        std::vector<std::string> log;
        TweenHandle move = Tween::Move(o, {4, 0, 0}, 1.0f)
                               .OnUpdate([&] { log.push_back("update"); })
                               .OnComplete([&] { log.push_back("complete"); });
        // The setter does not touch the object; SetTarget alone ties this tween's life to it.
        TweenHandle linked = Tween::To(0.0f, 1.0f, 1.0f, [&](float) { log.push_back("value"); })
                                 .SetTarget(o)
                                 .OnComplete([&] { log.push_back("value complete"); });
        bool bystanderDone = false;
        // It has neither setter nor target, so it must survive. Its 1 s needs 8 frames, and at
        // least 12 run in either case.
        Tween::To(0.0f, 1.0f, 1.0f, nullptr).OnComplete([&] { bystanderDone = true; });
        scene.Frames(2);
        // Drops the updates of the first two frames, which are expected.
        log.clear();
        if (c.deferred) {
            auto* d = scene.Object("Destroyer")->AddComponent<Destroyer>();
            d->victim = o;
            d->atFrame = 3;  // the fourth frame, counted from 0
            scene.Frames(1);
            // Frame 2 still updated the tweens. Clearing here leaves only frame 3, in which the
            // object is destroyed, so even an update later in that same frame would fail the
            // check.
            log.clear();
            scene.Frames(1);
        } else {
            scene.rt->DestroyImmediate(o);
        }
        // Checked before another frame runs, so the handles must already be empty once the object
        // is gone.
        EXPECT_FALSE(move.IsActive());
        EXPECT_FALSE(linked.IsActive());
        scene.Frames(10);
        EXPECT_THAT(log, IsEmpty());
        EXPECT_TRUE(bystanderDone);
        EXPECT_EQ(scene.tweens.tweenCount(), 0u);
    }
}

// Three tweens each kill themselves from a different callback: the third update, an update that
// asks for completion, and the start.
TEST(TweenLife, CallbacksMayKillTheirOwnTween) {
    TweenScene scene;
    engine::GameObject* o = scene.Object("Mover");
    int updates = 0, completes = 0;
    TweenHandle h;
    // The handle is declared first and assigned afterwards because the lambda captures the
    // variable by reference and needs it filled by the time the callback runs. Linear motion of 8
    // units in 1 s gives 1 unit per frame, so the kill at the third update leaves x at 3.
    h = Tween::Move(o, {8, 0, 0}, 1.0f).SetEase(Ease::Linear).OnUpdate([&] {
        if (++updates == 3) h.Kill();
    });
    // Must not run, because h is killed without completing. The single completion counted below
    // belongs to the next tween.
    h.OnComplete([&] { ++completes; });
    TweenHandle completing;
    completing = Tween::To(0.0f, 1.0f, 1.0f, nullptr).OnUpdate([&] { completing.Kill(true); }).OnComplete([&] {
        ++completes;
        completing.Kill(true);  // again, from inside its own completion
    });
    TweenHandle starting;
    starting = Tween::To(0.0f, 1.0f, 1.0f, nullptr).OnStart([&] { starting.Kill(); }).OnUpdate([&] {
        ADD_FAILURE() << "updated after killing itself in OnStart";
    });
    // Eight frames make 1 s, the full length of all three, so a kill that failed would show as x =
    // 8 or as extra callbacks.
    scene.Frames(8);
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(completes, 1);
    ExpectNear(o->transform().position(), {3, 0, 0});
    EXPECT_FALSE(h.IsActive());
    EXPECT_FALSE(completing.IsActive());
    EXPECT_EQ(scene.tweens.tweenCount(), 0u);
}

// Covers callbacks that change the set of tweens while the system is going through it, both by
// adding and by killing.
TEST(TweenLife, CallbacksMayStartAndKillOtherTweens) {
    TweenScene scene;
    engine::GameObject* o = scene.Object("Mover");
    std::vector<std::string> log;
    // A chain: each move starts the next from its completion.
    Tween::Move(o, {1, 0, 0}, 0.25f).OnComplete([&] {
        log.push_back("first done at " + std::to_string(engine::Time::time()));
        Tween::Move(o, {1, 1, 0}, 0.25f).OnStart([&] {
            log.push_back("second starts at " + std::to_string(engine::Time::time()));
        });
        // Enough new tweens to move the system's storage around.
        for (int i = 0; i < 64; ++i) Tween::To(0.0f, 1.0f, 0.1f, nullptr);
    });
    // A tween that kills one made after it, before that one's turn this frame.
    TweenHandle victim;
    // The victim is still an empty handle here. It is captured by reference and assigned on the
    // next line, before the first frame runs this callback.
    Tween::To(0.0f, 1.0f, 1.0f, nullptr).OnStart([&] { victim.Kill(); });
    victim = Tween::To(0.0f, 1.0f, 1.0f, nullptr).OnStart([&] { log.push_back("victim ran"); });
    scene.Frames(8);
    // The first move ends on frame 2, at 0.25. The one made in its completion starts a frame
    // later, at 0.375, not within the same frame. Frame times are exact in binary, so the printed
    // decimals can be compared as text.
    EXPECT_THAT(log, ElementsAre("first done at 0.250000", "second starts at 0.375000"));
    EXPECT_EQ(o->transform().position(), glm::vec3(1, 1, 0));
    EXPECT_EQ(scene.tweens.tweenCount(), 0u);
}

TEST(TweenLife, KillingByTargetReachesEveryTweenOnIt) {
    TweenScene scene;
    engine::GameObject* a = scene.Object("A");
    engine::GameObject* b = scene.Object("B");
    Tween::Move(a, {1, 0, 0}, 1.0f);
    Tween::Scale(a, 2.0f, 1.0f);
    Tween::Move(b, {1, 0, 0}, 1.0f);
    EXPECT_TRUE(Tween::IsTweening(a));
    // No frame has run yet, so completing must write the end values by itself. The result counts
    // the tweens killed: the move and the scale on a, but not the move on b.
    EXPECT_EQ(Tween::Kill(a, true), 2);
    EXPECT_FALSE(Tween::IsTweening(a));
    EXPECT_TRUE(Tween::IsTweening(b));
    EXPECT_EQ(a->transform().localScale(), glm::vec3(2.0f));
    EXPECT_EQ(a->transform().position(), glm::vec3(1, 0, 0));
    EXPECT_EQ(scene.tweens.tweenCount(), 1u);
}

// The system is declared outside the inner block, so it outlives the first runtime and can be
// given to a second one.
TEST(TweenLife, TheTweensOfARuntimeDieWithIt) {
    engine::TweenSystem tweens;
    int calls = 0;
    TweenHandle h;
    {
        engine::Runtime first;
        first.AddSystem(&tweens);
        h = Tween::To(0.0f, 1.0f, 1.0f, [&](float) { ++calls; }).OnComplete([&] { ++calls; });
        Tween::NewSequence().AppendInterval(1.0f).AppendCallback([&] { ++calls; });
        first.Frame(kDt);
        // The one call is the setter's in the first frame; the sequence's callback is not due
        // until 1 s.
        EXPECT_EQ(calls, 1);
    }
    EXPECT_EQ(tweens.tweenCount(), 0u);
    EXPECT_FALSE(h.IsActive());
    engine::Runtime second;
    second.AddSystem(&tweens);
    // 20 frames make 2.5 s, well past the 1 s of both tweens, so a survivor would raise the count.
    for (int i = 0; i < 20; ++i) second.Frame(kDt);
    EXPECT_EQ(calls, 1);
    second.RemoveSystem(&tweens);
}

TEST(TweenLife, WithoutASystemTweensAreRefusedAndHandlesStayEmpty) {
    std::vector<std::string> errors;
    engine::Subscription sink = engine::Log::AddSink([&](engine::LogLevel level, const std::string& m) {
        // Keeps errors only, so messages of other levels cannot disturb the count checked at the
        // end.
        if (level == engine::LogLevel::Error) errors.push_back(m);
    });
    engine::Log::SetConsoleEnabled(false);
    {
        engine::Runtime rt;
        engine::GameObject* o = rt.CreateObject("Mover");
        bool called = false;
        TweenHandle h = Tween::Move(o, {1, 0, 0}, 1.0f).OnComplete([&] { called = true; });
        // Keeps building on a handle that was refused; the chained calls, the Kill and the frames
        // must all pass without running a callback.
        engine::Sequence s = Tween::NewSequence().Append(h).AppendCallback([&] { called = true; });
        h.Kill(true);
        for (int i = 0; i < 10; ++i) rt.Frame(kDt);
        EXPECT_FALSE(h.IsActive());
        EXPECT_FALSE(s.IsActive());
        EXPECT_FALSE(called);
        EXPECT_EQ(o->transform().position(), glm::vec3(0.0f));
    }
    // The console comes back and the sink goes before the ASSERT, which returns from the test when
    // it fails and would otherwise leave the console off for later tests.
    engine::Log::SetConsoleEnabled(true);
    sink.Reset();
    // Two errors for the whole block, in which one tween and one sequence were asked for. The
    // ASSERT also guards the index on the next line.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_THAT(errors[0], ::testing::HasSubstr("no TweenSystem"));
}

}  // namespace
