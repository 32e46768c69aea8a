// What each kind of tween does to its target: rotations, paths, shakes,
// values, relative targets, snapping, and the easing curves.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "TweenScene.h"
#include "engine/core/Transform.h"
#include "engine/tween/Easing.h"

using engine::Ease;
using engine::PathOrient;
using engine::PathType;
using engine::RotateMode;
using engine::Tween;
using engine::TweenHandle;
using tweentest::ExpectNear;
using tweentest::kDt;
using tweentest::Signed;
using tweentest::TweenScene;

namespace {

constexpr double kPi = std::numbers::pi;

// Projects p onto the line through a and b and clamps the share to 0..1, so a point past an end is
// measured to that end. For a = (0,0,0), b = (2,2,0) and p = (3,3,0) the share is 12/8, clamped to
// 1, and the distance is that to b. The two ends must differ, as their squared distance is the
// divisor.
float DistanceToSegment(glm::vec3 p, glm::vec3 a, glm::vec3 b) {
    const glm::vec3 ab = b - a;
    const float s = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::length(p - (a + ab * s));
}

TEST(TweenKinds, RotationModesTakeTheirOwnWayFrom350To10) {
    struct Case {
        const char* name;
        RotateMode mode;
        float halfWay;  // signed z angle at half time
        float widest;   // the largest |signed angle| passed
    };
    // Shortest turns +20 degrees, from -10 through 0 to 10. Euler runs the numbers down from 350
    // to 10, a turn of -340, and so reads 180 at half time, which is also the largest signed angle
    // there is.
    const Case cases[] = {
        {"shortest arc, through 0", RotateMode::Shortest, 0.0f, 10.0f},
        {"Euler angles as given, back through 180", RotateMode::Euler, 180.0f, 180.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TweenScene scene;
        engine::GameObject* o = scene.Object("Wheel");
        o->transform().SetEulerAngles({0, 0, 350});
        TweenHandle h = Tween::Rotate(o, {0, 0, 10}, 1.0f, c.mode).SetEase(Ease::Linear);
        float widest = 0.0f;
        // Runs until the handle goes inactive. The starting angle is not sampled, so the widest 10
        // of the shortest arc comes from the last frame.
        for (int frame = 1; h.IsActive(); ++frame) {
            scene.Frames(1);
            const float z = Signed(o->transform().eulerAngles().z);
            widest = std::max(widest, std::abs(z));
            // The fourth of eight frames is half time. The absolute value is compared because half
            // a turn may read as 180 or as -180.
            if (frame == 4) {
                EXPECT_NEAR(std::abs(z), c.halfWay, 0.01f);
            }
        }
        EXPECT_NEAR(widest, c.widest, 0.01f);
        EXPECT_NEAR(Signed(o->transform().eulerAngles().z), 10.0f, 1e-3f);
    }
}

TEST(TweenKinds, RotateLocalIsRelativeToTheParentAndCanGoPast360) {
    TweenScene scene;
    engine::GameObject* parent = scene.Object("Parent");
    parent->transform().SetEulerAngles({0, 0, 45});
    engine::GameObject* o = scene.Object("Child");
    // The parent is already at 45 degrees, so local and world angles differ by that much for the
    // whole test.
    o->transform().SetParent(&parent->transform(), false);
    std::vector<float> angles;
    Tween::RotateLocal(o, {0, 0, 720}, 1.0f)
        .SetEase(Ease::Linear)
        .OnUpdate([&] { angles.push_back(o->transform().localEulerAngles().z); });
    // Two frames more than the tween needs: the count of eight below also shows that no update
    // follows the end.
    scene.Frames(10);
    // Two full turns in eight steps of 90 degrees.
    ASSERT_EQ(angles.size(), 8u);
    // The angle read back is within one turn, so the steps read 90, 180, 270, 0 and round again.
    // Getting 90 first shows that 720 was not folded to 0, which would not turn at all.
    EXPECT_NEAR(angles[0], 90.0f, 1e-3f);
    EXPECT_NEAR(angles[2], 270.0f, 1e-3f);
    // Signed, because a full turn may come back as a hair under 360 rather than 0. The world angle
    // is then the parent's 45 again.
    EXPECT_NEAR(Signed(angles[7]), 0.0f, 1e-3f);
    EXPECT_NEAR(Signed(o->transform().eulerAngles().z), 45.0f, 1e-3f);
}

TEST(TweenKinds, PathsPassTheirPointsAtConstantSpeed) {
    // Points symmetric about (3, 1) through the origin, where the walker starts.
    const std::vector<glm::vec3> points{{2, 2, 0}, {4, 0, 0}, {6, 2, 0}};
    // A power of two, so 1024 steps add up to exactly one second without rounding, and the trail
    // has a fixed length: the start and one position a frame, 1025 in all.
    const double dt = 1.0 / 1024.0;
    for (const PathType type : {PathType::CatmullRom, PathType::Linear}) {
        const bool curved = type == PathType::CatmullRom;
        SCOPED_TRACE(curved ? "Catmull-Rom" : "linear");
        TweenScene scene;
        engine::GameObject* o = scene.Object("Walker");
        TweenHandle h = Tween::Path(o, points, 1.0f, type, 10).SetEase(Ease::Linear);
        std::vector<glm::vec3> trail{o->transform().position()};
        while (h.IsActive()) {
            scene.Frames(1, dt);
            trail.push_back(o->transform().position());
        }
        ASSERT_EQ(trail.size(), 1025u);
        // Compared exactly: the path must land on its last point, not merely near it.
        EXPECT_EQ(trail.back(), points.back());
        float offChords = 0.0f;
        for (const glm::vec3& q : trail) {
            // The list leaves out the starting point, so the leg from the origin to the first
            // point is measured apart from the loop.
            float nearest = DistanceToSegment(q, {0, 0, 0}, points[0]);
            for (size_t k = 0; k + 1 < points.size(); ++k)
                nearest = std::min(nearest, DistanceToSegment(q, points[k], points[k + 1]));
            // Keeps the trail's greatest distance from the straight legs. It tells the two kinds
            // apart: the curve has to bulge away from them, the linear path has to stay on them.
            offChords = std::max(offChords, nearest);
        }
        if (curved) {
            EXPECT_GT(offChords, 0.1f);
        } else {
            EXPECT_LT(offChords, 1e-5f);
        }
        // It passes every point, within half a frame's step...
        std::vector<size_t> passedAt;
        for (const glm::vec3& p : points) {
            size_t best = 0;
            for (size_t i = 0; i < trail.size(); ++i)
                if (glm::length(trail[i] - p) < glm::length(trail[best] - p)) best = i;
            // The linear path has three legs of about 2.83, or 8.49 in all, so a frame moves about
            // 0.0083 and the nearest frame is at most 0.0042 from a point. The tolerance leaves
            // room for the longer curve.
            EXPECT_LT(glm::length(trail[best] - p), 0.006f);
            passedAt.push_back(best);
        }
        // ...at constant speed: the centre of symmetry at half time, and the
        // equal legs of the straight path in equal times.
        ExpectNear(trail[512], {3, 1, 0}, 0.006f);
        // The equal legs put the points near frames 341.3, 682.7 and 1024, and the nearest whole
        // frame is within one of each. The curve is left out, as its pieces need not be equally
        // long.
        if (!curved) {
            for (size_t k = 0; k < points.size(); ++k)
                EXPECT_NEAR(static_cast<double>(passedAt[k]), 1024.0 * (k + 1) / 3.0, 1.0);
        }
    }
}

// Both tweens are checked while still under way. InPlane points the target's x axis along the
// travel, here up the y axis. Forward points its z axis along the travel and keeps its y axis up.
TEST(TweenKinds, PathOrientTurnsTheTargetAlongTheWay) {
    TweenScene scene;
    engine::GameObject* flat = scene.Object("Flat");
    engine::GameObject* forward = scene.Object("Forward");
    Tween::Path(flat, {{0, 5, 0}}, 1.0f, PathType::Linear, 10, PathOrient::InPlane);
    Tween::Path(forward, {{5, 0, 0}}, 1.0f, PathType::Linear, 10, PathOrient::Forward);
    scene.Frames(2);
    ExpectNear(flat->transform().rotation() * glm::vec3(1, 0, 0), {0, 1, 0});
    ExpectNear(forward->transform().rotation() * glm::vec3(0, 0, 1), {1, 0, 0});
    ExpectNear(forward->transform().rotation() * glm::vec3(0, 1, 0), {0, 1, 0});
}

// Positions of one shake, frame by frame, in a fresh world.
std::vector<glm::vec3> ShakeTrail(uint64_t seed, bool rotation) {
    TweenScene scene;
    // Each call has its own scene and seed, so two trails can differ only through the seed and the
    // kind of shake.
    scene.tweens.SetRandomSeed(seed);
    engine::GameObject* o = scene.Object("Camera", {1, 2, 3});
    TweenHandle h = rotation ? Tween::ShakeRotation(o, 1.0f, {0, 0, 30}, 12)
                             : Tween::ShakePosition(o, 1.0f, {0.5f, 0.25f, 0.1f}, 12);
    std::vector<glm::vec3> trail;
    while (h.IsActive()) {
        scene.Frames(1, 1.0 / 64.0);
        // A rotation is stored as its signed z angle, repeated in all three components so both
        // kinds share one return type; signed, so that a swing just below 0 does not read as
        // nearly 360.
        trail.push_back(rotation ? glm::vec3(Signed(o->transform().eulerAngles().z)) : o->transform().position());
    }
    return trail;
}

TEST(TweenKinds, ShakesStayInTheirStrengthRepeatForASeedAndComeBack) {
    // Whole trails are compared float for float: the same seed has to repeat each frame exactly,
    // and another seed has to give a different trail.
    const std::vector<glm::vec3> a = ShakeTrail(1, false);
    EXPECT_EQ(a, ShakeTrail(1, false));
    EXPECT_NE(a, ShakeTrail(2, false));
    ASSERT_EQ(a.size(), 64u);
    glm::vec3 widest(0.0f);
    for (const glm::vec3& p : a) {
        const glm::vec3 off = glm::abs(p - glm::vec3(1, 2, 3));
        // Takes the maximum per component, since each axis has its own strength to stay within.
        widest = glm::max(widest, off);
    }
    EXPECT_LE(widest.x, 0.5f + 1e-5f);
    EXPECT_LE(widest.y, 0.25f + 1e-5f);
    EXPECT_LE(widest.z, 0.1f + 1e-5f);
    // Without a lower bound a shake that does nothing would pass the limits above. The two
    // strengths add up to 0.75, so 0.3 asks for well under half.
    EXPECT_GT(widest.x + widest.y, 0.3f);  // it did shake
    EXPECT_EQ(a.back(), glm::vec3(1, 2, 3));

    const std::vector<glm::vec3> turns = ShakeTrail(1, true);
    float widestTurn = 0.0f;
    for (const glm::vec3& t : turns) widestTurn = std::max(widestTurn, std::abs(t.z));
    EXPECT_LE(widestTurn, 30.0f + 1e-3f);
    EXPECT_GT(widestTurn, 10.0f);
    EXPECT_NEAR(turns.back().z, 0.0f, 1e-4f);
}

// This kind of shake has no object to move: it only passes offsets to the setter. SetTarget ties
// its lifetime to the owner, whose position has to stay untouched.
TEST(TweenKinds, AnOffsetShakeMovesNothingItselfAndHandsItsSetterZeroAtBothEnds) {
    TweenScene scene;
    engine::GameObject* owner = scene.Object("Camera", {1, 2, 3});
    std::vector<glm::vec3> offsets;
    TweenHandle h = Tween::ShakeOffset(0.5f, {0.4f, 0.2f, 0.0f}, [&](const glm::vec3& o) { offsets.push_back(o); },
                                       20, /*randomness=*/0.0f, /*fadeOut=*/true)
                        .SetTarget(owner);
    EXPECT_TRUE(h.IsPlaying());
    int frames = 0;
    // The cap of 100 frames makes a shake that never ends fail the count below instead of hanging
    // the test.
    while (h.IsPlaying() && frames < 100) {
        scene.Frames(1, 1.0 / 64.0);
        ++frames;
    }
    EXPECT_EQ(frames, 32);  // half a second of 1/64 s frames, then it is over
    EXPECT_FALSE(h.IsPlaying());
    // One call a frame and none when the tween is made, or there would be 33.
    ASSERT_EQ(offsets.size(), 32u);
    EXPECT_EQ(offsets.back(), glm::vec3(0.0f));  // exactly back
    // early sums the lengths of the first 16 offsets and late those of the last 16, so a fading
    // shake has the larger early sum.
    float widest = 0.0f, early = 0.0f, late = 0.0f;
    for (size_t i = 0; i < offsets.size(); ++i) {
        const glm::vec3& o = offsets[i];
        EXPECT_LE(std::abs(o.x), 0.4f + 1e-5f);
        EXPECT_LE(std::abs(o.y), 0.2f + 1e-5f);
        // An axis with no strength gets exactly zero, not just something small.
        EXPECT_EQ(o.z, 0.0f);
        widest = std::max(widest, std::abs(o.x) + std::abs(o.y));
        (i < offsets.size() / 2 ? early : late) += glm::length(o);
    }
    EXPECT_GT(widest, 0.2f);  // it did shake
    EXPECT_GT(early, late);   // and faded out
    EXPECT_EQ(owner->transform().position(), glm::vec3(1, 2, 3));  // its owner never moved

    // Tied to its owner, it dies with it.
    TweenHandle again = Tween::ShakeOffset(1.0f, glm::vec3(0.3f), [](const glm::vec3&) {}).SetTarget(owner);
    scene.Frames(1);
    EXPECT_TRUE(again.IsPlaying());
    // Destroying the owner must end the tween by the next frame, well before its second is up, and
    // without a logged problem.
    scene.rt->Destroy(owner);
    scene.Frames(1);
    EXPECT_FALSE(again.IsActive());
    EXPECT_TRUE(scene.problems.empty());
}

TEST(TweenKinds, ValueTweensHandTheirValueToTheSetter) {
    TweenScene scene;
    std::vector<float> values;
    glm::vec4 color(0.0f);
    Tween::To(2.0f, 6.0f, 1.0f, [&](float v) { values.push_back(v); }).SetEase(Ease::Linear);
    Tween::To(glm::vec4(1, 0, 0, 1), glm::vec4(0, 0, 1, 0), 0.5f, [&](const glm::vec4& v) { color = v; });
    // The colour tween lasts half as long and is over well before these frames are, so its final
    // value must also stay put.
    scene.Frames(10);
    ASSERT_EQ(values.size(), 8u);
    // From 2 to 6 in eight linear steps is 0.5 a step: 2.5 after the first and 4 after the fourth.
    // The last value must be exactly the end value.
    EXPECT_FLOAT_EQ(values[0], 2.5f);
    EXPECT_FLOAT_EQ(values[3], 4.0f);
    EXPECT_EQ(values.back(), 6.0f);
    EXPECT_EQ(color, glm::vec4(0, 0, 1, 0));
}

TEST(TweenKinds, RelativeTargetsAndSnapping) {
    TweenScene scene;
    engine::GameObject* o = scene.Object("Mover", {1, 1, 0});
    std::vector<float> snapped;
    float last = 0.0f;
    // A relative end is added to the start: (1, 1, 0) plus (2, -1, 0) gives (3, 0, 0), and the
    // value tween below ends at 5 + 2.5 = 7.5.
    Tween::Move(o, {2, -1, 0}, 1.0f).SetRelative();
    Tween::To(0.0f, 10.0f, 1.0f, [&](float v) { snapped.push_back(v); }).SetSnapping();
    Tween::To(5.0f, 2.5f, 1.0f, [&](float v) { last = v; }).SetRelative();
    scene.Frames(8);
    EXPECT_EQ(o->transform().position(), glm::vec3(3, 0, 0));
    // Snapping holds on the way too, not just at the end: each value handed over is already a
    // whole number.
    for (float v : snapped) EXPECT_EQ(v, std::round(v));
    EXPECT_EQ(snapped.back(), 10.0f);
    EXPECT_EQ(last, 7.5f);
}

TEST(TweenEasing, CurvesStartAtZeroEndAtOneAndHaveTheirShape) {
    struct Case {
        Ease ease;
        double quarter, half;  // values at 0.25 and 0.5
    };
    // Worked values: InQuad at 0.25 is 0.25 squared, OutQuad is 1 - 0.75 squared = 0.4375, and
    // InOutQuad is half of InQuad at 0.5, or 0.125. InOutBounce follows the same halving, 0.234375
    // / 2. InOutBack does not: half of InBack at 0.5 would be about -0.044, but it dips to about
    // -0.1.
    const Case cases[] = {
        {Ease::Linear, 0.25, 0.5},
        {Ease::InQuad, 0.0625, 0.25},
        {Ease::OutQuad, 0.4375, 0.75},
        {Ease::InOutQuad, 0.125, 0.5},
        {Ease::InCubic, 0.015625, 0.125},
        {Ease::OutCubic, 0.578125, 0.875},
        {Ease::InOutCubic, 0.0625, 0.5},
        {Ease::InSine, 1.0 - std::cos(kPi / 8.0), 1.0 - std::cos(kPi / 4.0)},
        {Ease::OutSine, std::sin(kPi / 8.0), std::sin(kPi / 4.0)},
        {Ease::InOutSine, 0.5 * (1.0 - std::cos(kPi / 4.0)), 0.5},
        {Ease::InBack, -0.0641365625, -0.0876975},
        {Ease::OutBack, 0.8174096875, 1.0876975},
        {Ease::InOutBack, -0.09968184375, 0.5},
        {Ease::OutBounce, 0.47265625, 0.765625},
        {Ease::InBounce, 0.02734375, 0.234375},
        {Ease::InOutBounce, 0.1171875, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        // The ends are compared exactly, also for the sine and back curves, so that an eased tween
        // starts and lands on its own values without a rounding error.
        EXPECT_EQ(engine::Easing::Evaluate(c.ease, 0.0), 0.0);
        EXPECT_EQ(engine::Easing::Evaluate(c.ease, 1.0), 1.0);
        EXPECT_NEAR(engine::Easing::Evaluate(c.ease, 0.25), c.quarter, 1e-9);
        EXPECT_NEAR(engine::Easing::Evaluate(c.ease, 0.5), c.half, 1e-9);
    }
    // Elastic curves ring past their ends and settle there.
    EXPECT_GT(engine::Easing::Evaluate(Ease::OutElastic, 0.1), 1.0);
    // The mirror image of the check above: 0.9 is as far from the end as 0.1 is from the start, so
    // an overshoot past 1 there is a dip below 0 here.
    EXPECT_LT(engine::Easing::Evaluate(Ease::InElastic, 0.9), 0.0);
    EXPECT_NEAR(engine::Easing::Evaluate(Ease::InOutElastic, 0.5), 0.5, 1e-9);
    // The identity holds at any t, so the rounding that builds up in the repeated 0.05 steps does
    // not matter.
    for (double t = 0.05; t < 1.0; t += 0.05) {
        // Each "out" curve is its "in" curve turned about the centre.
        EXPECT_NEAR(engine::Easing::Evaluate(Ease::OutElastic, t), 1.0 - engine::Easing::Evaluate(Ease::InElastic, 1.0 - t),
                    1e-9);
        EXPECT_NEAR(engine::Easing::Evaluate(Ease::OutBack, t), 1.0 - engine::Easing::Evaluate(Ease::InBack, 1.0 - t),
                    1e-9);
    }
}

}  // namespace
