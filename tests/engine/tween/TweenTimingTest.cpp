// When tweens get where they go: game time and its scales, delays, loops,
// the order of the callbacks, pausing and killing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TweenScene.h"
#include "engine/core/Time.h"

using engine::Ease;
using engine::LoopType;
using engine::Tween;
using engine::TweenHandle;
using tweentest::ExpectNear;
using tweentest::kDt;
using tweentest::TweenScene;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

// Runs the same schedule over three properties: half-way after 5 frames, still short after 9, at
// the end after 10, and unmoved 3 frames later.
TEST(TweenTiming, TransformTweensAreHalfWayAtHalfTimeAndExactlyThereAtTheEnd) {
    // Frames of 0.1 s do not add up exactly in binary; the end still lands on frame 10.
    struct Case {
        const char* name;
        // Plain function pointers are enough because the lambdas in the table capture nothing.
        TweenHandle (*start)(engine::GameObject*, glm::vec3);
        glm::vec3 (*read)(engine::GameObject*);
        glm::vec3 from, to;
    };
    const Case cases[] = {
        {"world position of a child",
         [](engine::GameObject* o, glm::vec3 to) { return Tween::Move(o, to, 1.0f); },
         [](engine::GameObject* o) { return o->transform().position(); }, {1, 1, 0}, {13, -3, 2}},
        {"local position", [](engine::GameObject* o, glm::vec3 to) { return Tween::MoveLocal(o, to, 1.0f); },
         [](engine::GameObject* o) { return o->transform().localPosition(); }, {1, 1, 0}, {-0.3f, 0.7f, 0.1f}},
        {"local scale", [](engine::GameObject* o, glm::vec3 to) { return Tween::Scale(o, to, 1.0f); },
         [](engine::GameObject* o) { return o->transform().localScale(); }, {1, 1, 1}, {3, 0.5f, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TweenScene scene;
        engine::GameObject* parent = scene.Object("Parent", {2, 0, 0});
        // The turned and shifted parent makes world and local space differ. The child's local (1,
        // 1, 0) turns into (-1, 1, 0) and, with the parent's 2 on x, stands at (1, 1, 0) in the
        // world, so both position cases share the same start value.
        parent->transform().SetLocalEulerAngles({0, 0, 90});
        engine::GameObject* o = scene.Object("Mover");
        o->transform().SetParent(&parent->transform(), false);
        // Start values: the one the case reads.
        o->transform().SetLocalPosition({1, 1, 0});
        ExpectNear(c.read(o), c.from);

        double completedAt = -1.0;
        TweenHandle h = c.start(o, c.to).SetEase(Ease::Linear).OnComplete([&] {
            completedAt = engine::Time::time();
        });
        scene.Frames(5, 0.1);
        // For the world case this is (7, -1, 1), the middle of (1, 1, 0) and (13, -3, 2).
        ExpectNear(c.read(o), (c.from + c.to) * 0.5f);
        scene.Frames(4, 0.1);
        EXPECT_TRUE(h.IsActive());
        // After 9 of 10 frames a tenth of the way is left. The shortest way, that of the local
        // position, is about 1.34, which leaves about 0.13 and clears the limit.
        EXPECT_GT(glm::length(c.read(o) - c.to), 0.05f);
        scene.Frames(1, 0.1);
        EXPECT_FALSE(h.IsActive());
        // Ten additions of 0.1 do not give exactly 1.0 in a double, hence the tolerance.
        EXPECT_NEAR(completedAt, 1.0, 1e-9);
        ExpectNear(c.read(o), c.to, 2e-6f);
        scene.Frames(3, 0.1);  // and stays there
        ExpectNear(c.read(o), c.to, 2e-6f);
    }
}

// No tolerance here: without a parent to convert through, the local position must equal the
// requested floats bit for bit, whatever rounding the easing curve brings. Ten frames cover the
// 0.5 s twice.
TEST(TweenTiming, ExactEndValueForLocalTargets) {
    TweenScene scene;
    engine::GameObject* o = scene.Object("Mover", {0.1f, 0.2f, 0.3f});
    Tween::MoveLocal(o, {0.3f, -0.7f, 1.1f}, 0.5f).SetEase(Ease::InOutSine);
    scene.Frames(10, 0.1);
    EXPECT_EQ(o->transform().localPosition(), glm::vec3(0.3f, -0.7f, 1.1f));
}

// The tween advances by frame time × runtime scale × its own scale, and the runtime's factor is
// left out when it is unscaled. At half speed 0.1 becomes 0.05, so 1 s takes 20 frames; with
// scales of 0.5 and 2 it is back to 10.
TEST(TweenTiming, TimeScalesOfTheRuntimeAndOfEachTween) {
    struct Case {
        const char* name;
        double frame;
        float runtimeScale;
        float tweenScale;
        bool unscaled;
        int frames;  // until done; -1: never
    };
    const Case cases[] = {
        {"plain", 0.1, 1.0f, 1.0f, false, 10},
        {"runtime at half speed", 0.1, 0.5f, 1.0f, false, 20},
        {"tween at half speed", 0.1, 1.0f, 0.5f, false, 20},
        {"both, cancelling", 0.1, 0.5f, 2.0f, false, 10},
        {"unscaled ignores the runtime", 0.1, 0.5f, 1.0f, true, 10},
        {"unscaled runs while the game is stopped", 0.1, 0.0f, 1.0f, true, 10},
        {"scaled stops with the game", 0.1, 0.0f, 1.0f, false, -1},
        {"frames that overshoot the end", 0.3, 1.0f, 1.0f, false, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TweenScene scene;
        // Each case sets the scale itself, 1.0 included, so none depends on what the previous one
        // left.
        engine::Time::SetTimeScale(c.runtimeScale);
        engine::GameObject* o = scene.Object("Mover");
        int completions = 0;
        TweenHandle h = Tween::Move(o, {4, 0, 0}, 1.0f)
                            .SetTimeScale(c.tweenScale)
                            .SetUnscaledTime(c.unscaled)
                            .OnComplete([&] { ++completions; });
        // The limit of 100 frames ends the wait for the case that never finishes, and is five
        // times what the slowest other case needs.
        const int frames = scene.FramesUntilDone(h, c.frame, 100);
        if (c.frames < 0) {
            EXPECT_EQ(frames, 100);
            EXPECT_TRUE(h.IsActive());
            EXPECT_EQ(o->transform().position(), glm::vec3(0.0f));
            continue;
        }
        EXPECT_EQ(frames, c.frames);
        EXPECT_EQ(completions, 1);
        // Exact even when time overshoots: with frames of 0.3 the fourth one reaches 1.2, and the
        // position must still stop at 4.
        EXPECT_EQ(o->transform().position(), glm::vec3(4, 0, 0));
    }
}

// The delay ends at 0.5 on frame 4, and the tween reads its start value only then. The move to x =
// 2 made at 0.25 therefore counts: half-way at 1.0 is (2 + 4) / 2 = 3, and the end comes at 1.5.
TEST(TweenTiming, DelayWaitsAndTheStartValueIsTakenWhenItEnds) {
    TweenScene scene;
    engine::GameObject* o = scene.Object("Mover");
    double startedAt = -1.0;
    TweenHandle h = Tween::Move(o, {4, 0, 0}, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f).OnStart([&] {
        startedAt = engine::Time::time();
    });
    scene.Frames(2);
    EXPECT_EQ(o->transform().position(), glm::vec3(0.0f));
    o->transform().SetPosition({2, 0, 0});  // moved by the game during the delay
    scene.Frames(1);
    // Three frames make 0.375, still within the delay, so the marker is untouched.
    EXPECT_EQ(startedAt, -1.0);
    scene.Frames(1);  // t = 0.5
    EXPECT_EQ(startedAt, 0.5);
    ExpectNear(o->transform().position(), {2, 0, 0});
    scene.Frames(4);  // half-way from where it stood
    ExpectNear(o->transform().position(), {3, 0, 0});
    EXPECT_EQ(scene.FramesUntilDone(h), 4);
}

// Each pass covers 8 units in 1 s. At 1.25 a restart is a quarter into its second pass, at 2,
// while a yoyo has come back a quarter of the way, to 6. An odd number of yoyo passes ends at 8,
// an even number at 0.
TEST(TweenTiming, LoopsRestartYoyoOrRunForever) {
    struct Probe {
        double time;
        float x;
    };
    struct Case {
        const char* name;
        int loops;
        LoopType type;
        std::vector<Probe> probes;
        // Counted from the start of the tween, not from the last probe; the check multiplies it by
        // kDt and compares the result with the game time.
        int framesToEnd;  // -1: still running after the probes
        float endX;
    };
    const Case cases[] = {
        {"restart three times", 3, LoopType::Restart, {{0.5, 4}, {1.25, 2}, {2.5, 4}, {2.875, 7}}, 24, 8},
        {"yoyo there and back", 2, LoopType::Yoyo, {{0.5, 4}, {1.25, 6}, {1.75, 2}}, 16, 0},
        {"yoyo three times ends away", 3, LoopType::Yoyo, {{1.25, 6}, {2.25, 2}}, 24, 8},
        {"forever", -1, LoopType::Restart, {{0.5, 4}, {10.5, 4}, {100.25, 2}}, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TweenScene scene;
        engine::GameObject* o = scene.Object("Mover");
        int completions = 0;
        TweenHandle h = Tween::Move(o, {8, 0, 0}, 1.0f)
                            .SetEase(Ease::Linear)
                            .SetLoops(c.loops, c.type)
                            .OnComplete([&] { ++completions; });
        double now = 0.0;
        for (const Probe& p : c.probes) {
            // Runs only the frames since the last probe, for example 718 from 10.5 to 100.25.
            // Probe times must stay multiples of kDt, or the cast would drop part of a frame.
            scene.Frames(static_cast<int>((p.time - now) / kDt));
            now = p.time;
            EXPECT_NEAR(o->transform().position().x, p.x, 1e-4f) << "at " << p.time;
        }
        if (c.framesToEnd < 0) {
            EXPECT_TRUE(h.IsActive());
            EXPECT_EQ(completions, 0);
            continue;
        }
        scene.FramesUntilDone(h);
        EXPECT_NEAR(engine::Time::time(), c.framesToEnd * kDt, 1e-9);
        EXPECT_EQ(o->transform().position().x, c.endX);
        // Completion is reported once for the whole tween, not once per loop.
        EXPECT_EQ(completions, 1);
    }
}

TEST(TweenTiming, StartUpdateAndCompleteRunOnceEachInOrder) {
    TweenScene scene;
    engine::GameObject* o = scene.Object("Mover");
    std::vector<std::string> log;
    Tween::Move(o, {1, 0, 0}, 0.5f)
        .SetDelay(0.25f)
        .OnStart([&] { log.push_back("start"); })
        .OnUpdate([&] { log.push_back("update"); })
        .OnComplete([&] { log.push_back("complete"); });
    // At 0.125 the delay is still running, and neither the start nor an update may be reported.
    scene.Frames(1);
    EXPECT_TRUE(log.empty());
    scene.Frames(20);
    // Updates at 0.25 (the start), 0.375, 0.5, 0.625 and 0.75 (the end).
    EXPECT_THAT(log, ElementsAre("start", "update", "update", "update", "update", "update", "complete"));
}

TEST(TweenTiming, PausedTweensHoldTheirPlaceUntilPlayed) {
    TweenScene scene;
    engine::GameObject* o = scene.Object("Mover");
    TweenHandle h = Tween::Move(o, {8, 0, 0}, 1.0f).SetEase(Ease::Linear);
    scene.Frames(4);
    // A paused tween stays active, so its handle remains usable; only IsPlaying turns false.
    h.Pause();
    EXPECT_TRUE(h.IsActive());
    EXPECT_FALSE(h.IsPlaying());
    scene.Frames(10);
    ExpectNear(o->transform().position(), {4, 0, 0});
    h.Play();
    EXPECT_TRUE(h.IsPlaying());
    // Two frames add 2 units to the 4 held through the pause. Had the 10 paused frames counted,
    // the tween would have been over.
    scene.Frames(2);
    ExpectNear(o->transform().position(), {6, 0, 0});
    EXPECT_EQ(scene.FramesUntilDone(h), 2);

    // Paused before it ever ran: it does not start.
    bool started = false;
    // The first move is done by now, so nothing else drives the object, and it must stay at 8
    // until this tween is played.
    TweenHandle later = Tween::Move(o, {0, 0, 0}, 1.0f).OnStart([&] { started = true; }).Pause();
    scene.Frames(5);
    EXPECT_FALSE(started);
    EXPECT_EQ(o->transform().position(), glm::vec3(8, 0, 0));
    later.Play();
    scene.Frames(1);
    EXPECT_TRUE(started);
}

// Two frames bring x to 2. A plain kill leaves it there, while a completing one jumps to 8 and
// runs the completion, without another update.
TEST(TweenTiming, KillStopsWhereItIsOrCompletesFirst) {
    struct Case {
        const char* name;
        bool complete;
        float x;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {"kill", false, 2.0f, {"update", "update"}},
        {"kill completing", true, 8.0f, {"update", "update", "complete"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TweenScene scene;
        engine::GameObject* o = scene.Object("Mover");
        std::vector<std::string> log;
        TweenHandle h = Tween::Move(o, {8, 0, 0}, 1.0f)
                            .SetEase(Ease::Linear)
                            .OnUpdate([&] { log.push_back("update"); })
                            .OnComplete([&] { log.push_back("complete"); });
        scene.Frames(2);
        h.Kill(c.complete);
        EXPECT_FALSE(h.IsActive());
        // No frame has run since the kill, so the tween must leave the system's count at once.
        EXPECT_EQ(scene.tweens.tweenCount(), 0u);
        // Shows that nothing goes on moving the object or filling the log after the kill.
        scene.Frames(4);
        EXPECT_EQ(o->transform().position(), glm::vec3(c.x, 0, 0));
        EXPECT_THAT(log, ElementsAreArray(c.log));
        h.Kill(true);  // an empty handle does nothing
        EXPECT_THAT(log, ElementsAreArray(c.log));
    }
}

}  // namespace
