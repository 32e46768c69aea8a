// Distances along splines: Travel, CalculateLength and Project, on straight
// lines where the answers are known and on curves against measured arcs.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "SplineScene.h"

using engine::Spline;
using splinetest::ChordLength;
using splinetest::ExpectNear;
using splinetest::SplineScene;

namespace {

// The types whose shape follows from the points alone; Bezier also takes handles.
constexpr Spline::Type kCurveTypes[] = {Spline::Type::BSpline, Spline::Type::CatmullRom, Spline::Type::Linear};

const char* Name(Spline::Type t) {
    switch (t) {
        case Spline::Type::BSpline:
            return "B-spline";
        case Spline::Type::CatmullRom:
            return "Catmull-Rom";
        case Spline::Type::Linear:
            return "linear";
        case Spline::Type::Bezier:
            return "Bezier";
    }
    // Reached just for a value outside the enum. The switch has no default, so compilers can warn
    // when a type is added to Spline::Type.
    return "?";
}

// Points on a circle of radius 5 about the origin, from 0 to `degrees`.
std::vector<glm::vec3> Arc(float degrees, int points) {
    std::vector<glm::vec3> out;
    for (int i = 0; i < points; ++i) {
        // Dividing by points - 1 puts the last point at the full angle, so at least two points are
        // needed. Arc(200, 6) has them every 40 degrees.
        const float a = glm::radians(degrees * i / (points - 1));
        out.push_back({5 * std::cos(a), 5 * std::sin(a), 0});
    }
    return out;
}

TEST(SplineDistance, TravelAlongAStraightLine) {
    struct Probe {
        double from;
        float distance;
        Spline::Direction direction;
        double expected;
    };
    // The line is 10 long, so a percent is the distance over 10. Walks past an end stop there:
    // 0.95 and one unit forward gives 1.0. A negative distance goes the other way: 0.3 with -2
    // gives 0.1.
    const Probe probes[] = {
        {0.0, 1.0f, Spline::Direction::Forward, 0.1},   {0.5, 1.0f, Spline::Direction::Backward, 0.4},
        {0.25, 2.5f, Spline::Direction::Forward, 0.5},  {0.95, 1.0f, Spline::Direction::Forward, 1.0},
        {0.05, 1.0f, Spline::Direction::Backward, 0.0}, {0.3, -2.0f, Spline::Direction::Forward, 0.1},
    };
    for (Spline::Type type : kCurveTypes) {
        SCOPED_TRACE(Name(type));
        SplineScene scene;
        Spline* s = scene.Make(type, {{0, 0, 0}, {10, 0, 0}});
        EXPECT_NEAR(s->CalculateLength(), 10.0f, 1e-5f);
        EXPECT_NEAR(s->CalculateLength(0.2, 0.7), 5.0f, 1e-5f);
        for (const Probe& p : probes) EXPECT_NEAR(s->Travel(p.from, p.distance, p.direction), p.expected, 1e-7);
    }
}

TEST(SplineDistance, TravelCountsDistanceNotPercentOnUnevenPoints) {
    // Three points along x at 0, 2 and 10: a percent is not a distance here.
    for (Spline::Type type : kCurveTypes) {
        SCOPED_TRACE(Name(type));
        SplineScene scene;
        Spline* s = scene.Make(type, {{0, 0, 0}, {2, 0, 0}, {10, 0, 0}});
        for (float d : {1.0f, 3.0f, 7.5f}) ExpectNear(s->EvaluatePosition(s->Travel(0.0, d)), {d, 0, 0}, 2e-5f);
        if (type == Spline::Type::Linear) {
            // The first segment spends half the percent range on 2 units, so 1 unit is 0.25, where
            // distance over total length would give 0.1.
            EXPECT_NEAR(s->Travel(0.0, 1.0f), 0.25, 1e-9);
        }
    }
}

TEST(SplineDistance, NodesLaidEveryUnitAlongACurveAreOneUnitOfArcFromTheLast) {
    struct Case {
        Spline::Type type;
        int sampleRate;
    };
    // The low rates show that distances must not depend on how coarsely the curve is sampled.
    const Case cases[] = {{Spline::Type::BSpline, 10},
                          {Spline::Type::BSpline, 1},
                          {Spline::Type::CatmullRom, 10},
                          {Spline::Type::CatmullRom, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(Name(c.type)) + " at " + std::to_string(c.sampleRate) + " samples a segment");
        SplineScene scene;
        Spline* s = scene.Make(c.type, Arc(200.0f, 6), c.sampleRate);
        const double total = ChordLength(*s, 0.0, 1.0);
        EXPECT_NEAR(s->CalculateLength(), total, 2e-4);
        // Lay nodes the way the game lays a chain along a stroke.
        std::vector<double> nodes{0.0};
        // The cap ends the loop even if Travel makes no headway.
        while (nodes.size() < 100) {
            const double next = s->Travel(nodes.back(), 1.0f);
            // Travel stops at 1.0, so reaching it means that no more than the last unit was left,
            // and no node is laid there.
            if (next >= 1.0) break;
            nodes.push_back(next);
        }
        // A length of 17.4, say, holds nodes at 0 to 17, which makes 18.
        ASSERT_EQ(nodes.size(), static_cast<size_t>(std::floor(total)) + 1);
        for (size_t i = 1; i < nodes.size(); ++i) {
            // Measured twice: by fine chords between evaluated positions, and by CalculateLength,
            // which must agree with Travel more closely.
            EXPECT_NEAR(ChordLength(*s, nodes[i - 1], nodes[i], 4000), 1.0, 1e-4) << "node " << i;
            EXPECT_NEAR(s->CalculateLength(nodes[i - 1], nodes[i]), 1.0f, 1e-5f);
        }
        // And back again.
        EXPECT_NEAR(s->Travel(nodes.back(), static_cast<float>(nodes.size() - 1), Spline::Direction::Backward), 0.0,
                    1e-6);
    }
}

TEST(SplineDistance, ProjectFindsTheFootOfThePerpendicular) {
    struct Probe {
        glm::vec3 point;
        double from, to;
        glm::vec3 foot;
        double percent;
    };
    // The foot is held inside the given range: (3, 2, 0) over 0.5 to 1.0 gives the range's start
    // at x = 5. The last probe gives its range backwards, 1.0 to 0.4, and still expects the foot
    // between the two.
    const Probe probes[] = {
        {{3, 2, 0}, 0.0, 1.0, {3, 0, 0}, 0.3},      {{7.25f, -1, 4}, 0.0, 1.0, {7.25f, 0, 0}, 0.725},
        {{12, 1, 0}, 0.0, 1.0, {10, 0, 0}, 1.0},    {{-5, -5, 0}, 0.0, 1.0, {0, 0, 0}, 0.0},
        {{3, 2, 0}, 0.5, 1.0, {5, 0, 0}, 0.5},      {{3, 2, 0}, 0.0, 0.2, {2, 0, 0}, 0.2},
        {{6, 0.5f, 0}, 1.0, 0.4, {6, 0, 0}, 0.6},
    };
    for (Spline::Type type : kCurveTypes) {
        SCOPED_TRACE(Name(type));
        SplineScene scene;
        Spline* s = scene.Make(type, {{0, 0, 0}, {10, 0, 0}}, 4);
        for (const Probe& p : probes) {
            const engine::SplineSample x = s->Project(p.point, p.from, p.to);
            ExpectNear(x.position, p.foot, 1e-5f);
            EXPECT_NEAR(x.percent, p.percent, 1e-6);
        }
    }
}

TEST(SplineDistance, ProjectOnACurveIsTheNearestPointInItsRange) {
    for (Spline::Type type : kCurveTypes) {
        SCOPED_TRACE(Name(type));
        SplineScene scene;
        Spline* s = scene.Make(type, Arc(270.0f, 7), 3);
        const glm::vec3 probes[] = {{0, 0, 0}, {6, 1, 0}, {-3, 4, 1}, {2, -7, 0}, {0.1f, 4.9f, 0}, {9, 9, -2}};
        for (const glm::vec3& p : probes) {
            // The inner range covers 81 to 162 degrees of the arc, so a probe such as (6, 1, 0),
            // nearest at about 9 degrees, has to be answered with the range's start.
            for (const auto& [from, to] : {std::pair{0.0, 1.0}, std::pair{0.3, 0.6}}) {
                // The brute-force answer over a fine sweep of the range.
                double bestPercent = from, best = 1e9;
                for (int i = 0; i <= 20000; ++i) {
                    const double u = from + (to - from) * i / 20000.0;
                    const double d = glm::length(s->EvaluatePosition(u) - p);
                    // Strictly less, so the first of equally near places is kept.
                    if (d < best) {
                        best = d;
                        bestPercent = u;
                    }
                }
                const engine::SplineSample x = s->Project(p, from, to);
                // Never farther than the sweep; nearer only by what the sweep steps over.
                const double found = glm::length(x.position - p);
                EXPECT_LE(found, best + 1e-5) << p.x << "," << p.y << "," << p.z;
                EXPECT_GE(found, best - 5e-4) << p.x << "," << p.y << "," << p.z;
                EXPECT_GE(x.percent, from);
                EXPECT_LE(x.percent, to);
                // The position and the percent returned must describe the same place.
                ExpectNear(x.position, s->EvaluatePosition(x.percent), 1e-6f);
                if (p != glm::vec3(0, 0, 0)) {  // the centre is as near to much of the arc
                    EXPECT_NEAR(x.percent, bestPercent, 1e-3);
                }
            }
        }
    }
}

}  // namespace
