// Sequences: tweens in order, joined tweens overlapping, inserted tweens and
// callbacks at their times, loops, nesting, and killing from inside.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TweenScene.h"
#include "engine/core/Time.h"

using engine::Ease;
using engine::LoopType;
using engine::Sequence;
using engine::Tween;
using engine::TweenHandle;
using tweentest::ExpectNear;
using tweentest::kDt;
using tweentest::TweenScene;
using ::testing::ElementsAre;

namespace {

// Logs "<name> start <time>" and "<name> end <time>".
TweenHandle Logged(TweenHandle h, std::vector<std::string>& log, const std::string& name) {
    // The name is copied into both lambdas because they run long after this function has returned.
    // The log is held by reference, so it must outlive the tween.
    return h.SetEase(Ease::Linear)
        .OnStart([&log, name] { log.push_back(name + " start " + std::to_string(engine::Time::time())); })
        .OnComplete([&log, name] { log.push_back(name + " end " + std::to_string(engine::Time::time())); });
}

// On the sequence's own clock a1 runs from 0 to 1, b joins it from 0 to 0.5, the scale is inserted
// from 0.25 to 0.5, a2 runs from 1 to 2, and the interval moves the callback to 2.5.
TEST(TweenSequence, TweensRunInOrderAndJoinedTweensOverlap) {
    TweenScene scene;
    engine::GameObject* a = scene.Object("A");
    engine::GameObject* b = scene.Object("B");
    std::vector<std::string> log;
    Sequence s = Tween::NewSequence()
                     .Append(Logged(Tween::Move(a, {4, 0, 0}, 1.0f), log, "a1"))
                     .Join(Logged(Tween::Move(b, {0, 2, 0}, 0.5f), log, "b"))
                     .Append(Logged(Tween::Move(a, {4, 4, 0}, 1.0f), log, "a2"))
                     .Insert(0.25f, Logged(Tween::Scale(b, 2.0f, 0.25f), log, "b scale"))
                     .AppendInterval(0.5f)
                     .AppendCallback([&] { log.push_back("callback " + std::to_string(engine::Time::time())); })
                     .OnComplete([&] { log.push_back("sequence end " + std::to_string(engine::Time::time())); });
    // 1 + 1 + 0.5: the joined and the inserted tween lie within the first move and add nothing.
    EXPECT_FLOAT_EQ(s.duration(), 2.5f);
    EXPECT_EQ(scene.tweens.tweenCount(), 1u);  // the tweens in it run inside it

    scene.Frames(12);  // t = 1.5: the second move half-way, from where the first one ended
    ExpectNear(a->transform().position(), {4, 2, 0});
    ExpectNear(b->transform().position(), {0, 2, 0});
    scene.FramesUntilDone(s);
    // What begins at 0 is logged at 0.125, the time of the first frame. At 0.5 the two ends come
    // in the order the tweens were added, and at 1.0 a1 ends before a2 starts, which lets a2 start
    // from where a1 stopped.
    EXPECT_THAT(log, ElementsAre("a1 start 0.125000", "b start 0.125000", "b scale start 0.250000", "b end 0.500000",
                                 "b scale end 0.500000", "a1 end 1.000000", "a2 start 1.000000", "a2 end 2.000000",
                                 "callback 2.500000", "sequence end 2.500000"));
    EXPECT_EQ(a->transform().position(), glm::vec3(4, 4, 0));
    EXPECT_EQ(b->transform().localScale(), glm::vec3(2.0f));
}

// One pass lasts 2 s and there are two, so the whole runs 4 s. At 2.5 a restart is 0.5 s into its
// second pass, at (2, 0, 0), while a yoyo is on its way back at 1.5, at (4, 2, 0).
TEST(TweenSequence, LoopsRestartFromTheStartValuesOrPlayBack) {
    struct Probe {
        double time;
        glm::vec3 at;
    };
    struct Case {
        const char* name;
        LoopType type;
        std::vector<Probe> probes;
        glm::vec3 end;
        // How often the callback at 1.0 runs: once in each pass when restarting, but only on the
        // way out with yoyo, not on the way back.
        int callbacks;
    };
    const Case cases[] = {
        {"restart", LoopType::Restart, {{1.5, {4, 2, 0}}, {2.5, {2, 0, 0}}, {3.5, {4, 2, 0}}}, {4, 4, 0}, 2},
        {"yoyo", LoopType::Yoyo, {{1.5, {4, 2, 0}}, {2.5, {4, 2, 0}}, {3.5, {2, 0, 0}}}, {0, 0, 0}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TweenScene scene;
        engine::GameObject* o = scene.Object("Mover");
        int callbacks = 0;
        Sequence s = Tween::NewSequence()
                         .Append(Tween::Move(o, {4, 0, 0}, 1.0f).SetEase(Ease::Linear))
                         .Append(Tween::Move(o, {4, 4, 0}, 1.0f).SetEase(Ease::Linear))
                         .InsertCallback(1.0f, [&] { ++callbacks; })
                         .SetLoops(2, c.type);
        double now = 0.0;
        for (const Probe& p : c.probes) {
            // Probe times are absolute, so only the difference is run: 12 frames to 1.5, then 8 to
            // each later probe. All are multiples of kDt, so the cast cuts nothing off.
            scene.Frames(static_cast<int>((p.time - now) / kDt));
            now = p.time;
            ExpectNear(o->transform().position(), p.at);
        }
        // From the last probe at 3.5 to the end at 4.0.
        EXPECT_EQ(scene.FramesUntilDone(s), 4);
        EXPECT_EQ(o->transform().position(), c.end);
        EXPECT_EQ(callbacks, c.callbacks);
    }
}

// With its delay the inner sequence spans 0.25 + 0.5 + 0.5 = 1.25 s. Its callback sits after the
// delay and the first move, at 0.75, and the outer one waits for all of it before its last
// callback at 1.25.
TEST(TweenSequence, SequencesNestAndKeepTheirOwnDelay) {
    TweenScene scene;
    engine::GameObject* o = scene.Object("Mover");
    std::vector<std::string> log;
    Sequence inner = Tween::NewSequence()
                         .Append(Tween::MoveLocal(o, {1, 0, 0}, 0.5f))
                         .AppendCallback([&] { log.push_back("inner " + std::to_string(engine::Time::time())); })
                         .Append(Tween::MoveLocal(o, {1, 1, 0}, 0.5f));
    // Set before the sequence is appended, so the delay is part of the length the outer one
    // reports.
    inner.SetDelay(0.25f);
    Sequence outer = Tween::NewSequence()
                         .AppendCallback([&] { log.push_back("outer " + std::to_string(engine::Time::time())); })
                         .Append(inner)
                         .AppendCallback([&] { log.push_back("after " + std::to_string(engine::Time::time())); });
    EXPECT_FLOAT_EQ(outer.duration(), 1.25f);
    // The inner sequence is no longer counted by itself once it runs inside the outer one.
    EXPECT_EQ(scene.tweens.tweenCount(), 1u);
    scene.FramesUntilDone(outer);
    EXPECT_THAT(log, ElementsAre("outer 0.125000", "inner 0.750000", "after 1.250000"));
    EXPECT_EQ(o->transform().localPosition(), glm::vec3(1, 1, 0));
}

// The kill comes from the completion at 0.5, the very moment at which the next callback is due.
// That callback must be dropped in the same frame, not only the steps of later frames.
TEST(TweenSequence, ATweenKillingItsSequenceStopsTheRest) {
    TweenScene scene;
    engine::GameObject* o = scene.Object("Mover");
    int late = 0;
    // Declared ahead of the chain so that the lambda can capture it; the assignment is finished
    // before the first frame.
    Sequence s;
    s = Tween::NewSequence()
            .Append(Tween::Move(o, {1, 0, 0}, 0.5f).OnComplete([&] { s.Kill(); }))
            .AppendCallback([&] { ++late; })
            .Append(Tween::Move(o, {9, 0, 0}, 0.5f).OnStart([&] { ++late; }));
    // 1.25 s, longer than the 1 s the whole sequence would have taken.
    scene.Frames(10);
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(late, 0);
    EXPECT_EQ(o->transform().position(), glm::vec3(1, 0, 0));
    EXPECT_EQ(scene.tweens.tweenCount(), 0u);
}

// Three additions must be refused, each with one logged problem: a tween that has already started,
// a tween already in another sequence, and a sequence put into itself.
TEST(TweenSequence, ATweenGoesIntoOneSequenceBeforeItStarts) {
    TweenScene scene;
    engine::GameObject* o = scene.Object("Mover");
    TweenHandle running = Tween::Move(o, {1, 0, 0}, 1.0f);
    // One frame is enough to make the first tween a started one.
    scene.Frames(1);
    TweenHandle fresh = Tween::Move(o, {2, 0, 0}, 1.0f);
    Sequence first = Tween::NewSequence().Append(running).Append(fresh);
    Sequence second = Tween::NewSequence().Append(fresh);
    first.Append(first);
    // Only the fresh tween's 1 s counts in the first sequence; the second one stays empty, with
    // length 0.
    EXPECT_FLOAT_EQ(first.duration(), 1.0f);
    EXPECT_FLOAT_EQ(second.duration(), 0.0f);
    EXPECT_EQ(scene.problems.size(), 3u);
}

}  // namespace
