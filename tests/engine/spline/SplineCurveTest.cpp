// The shape of spline curves: where each type runs, what a sample carries,
// splines with one or no point, local space and lazy rebuilding.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "SplineScene.h"
#include "engine/core/Transform.h"

using engine::Spline;
using engine::SplinePoint;
using splinetest::ExpectNear;
using splinetest::SplineScene;

namespace {

// A convex polygon, counter-clockwise, walked open from its first corner.
const std::vector<glm::vec3> kConvex{{0, 0, 0}, {4, -1, 0}, {7, 2, 0}, {6, 6, 0}, {1, 7, 0}};

// Positive when p lies to the left of the line from a to b, so a point inside a counter-clockwise
// convex polygon gets no negative value from its edges. The size is the distance from the line
// times the edge length: a = (0, 0), b = (4, 0), p = (1, 3) gives 4 * 3 = 12.
float Cross2(glm::vec3 a, glm::vec3 b, glm::vec3 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

// Measured at 4001 even percents, so the result can be a little above the true distance but not
// below it.
float NearestOnCurve(const Spline& s, glm::vec3 p) {
    float best = 1e9f;
    for (int i = 0; i <= 4000; ++i) best = std::min(best, glm::length(s.EvaluatePosition(i / 4000.0) - p));
    return best;
}

TEST(SplineCurve, EachTypeRunsFromTheFirstToTheLastPoint) {
    struct Case {
        const char* name;
        Spline::Type type;
        bool throughInnerPoints;
    };
    const Case cases[] = {
        {"B-spline", Spline::Type::BSpline, false},
        {"Catmull-Rom", Spline::Type::CatmullRom, true},
        {"linear", Spline::Type::Linear, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SplineScene scene;
        Spline* s = scene.Make(c.type, kConvex);
        ExpectNear(s->Evaluate(0.0).position, kConvex.front(), 1e-5f);
        ExpectNear(s->Evaluate(1.0).position, kConvex.back(), 1e-5f);
        ExpectNear(s->Evaluate(-3.0).position, kConvex.front(), 1e-5f);  // clamped
        ExpectNear(s->Evaluate(7.0).position, kConvex.back(), 1e-5f);
        for (size_t i = 1; i + 1 < kConvex.size(); ++i) {
            // On the curves that pass through them, the inner points sit at percents 0.25, 0.5 and
            // 0.75, one segment apart; the sweep lands on these exactly.
            const float d = NearestOnCurve(*s, kConvex[i]);
            if (c.throughInnerPoints) {
                EXPECT_LT(d, 1e-3f) << "point " << i;
            } else {
                EXPECT_GT(d, 0.3f) << "point " << i;
            }
        }
        // Inside the hull of the control polygon (which, here, is the polygon closed).
        for (int i = 0; i <= 1000 && c.type == Spline::Type::BSpline; ++i) {
            const glm::vec3 p = s->EvaluatePosition(i / 1000.0);
            // The modulo adds the closing edge from the last corner to the first. The small
            // negative margin is for rounding, as the curve's ends lie on the hull itself.
            for (size_t k = 0; k < kConvex.size(); ++k)
                ASSERT_GE(Cross2(kConvex[k], kConvex[(k + 1) % kConvex.size()], p), -1e-4f) << "at " << i / 1000.0;
        }
    }
}

TEST(SplineCurve, ABSplineStaysInsideItsHullWhereACatmullRomOvershoots) {
    // Rising through (1, 3): Catmull-Rom climbs past it, out of the hull.
    const std::vector<glm::vec3> points{{0, 0, 0}, {1, 3, 0}, {3, 2.5f, 0}, {4, 0, 0}};
    // The same corners as points, which runs clockwise, listed the other way round so that Cross2
    // has the inside on its left.
    const std::vector<glm::vec3> hull{{0, 0, 0}, {4, 0, 0}, {3, 2.5f, 0}, {1, 3, 0}};  // counter-clockwise
    for (Spline::Type type : {Spline::Type::BSpline, Spline::Type::CatmullRom}) {
        const bool bspline = type == Spline::Type::BSpline;
        SCOPED_TRACE(bspline ? "B-spline" : "Catmull-Rom");
        SplineScene scene;
        Spline* s = scene.Make(type, points);
        float worst = 1e9f;  // the least signed distance inside, over the curve
        for (int i = 0; i <= 2000; ++i) {
            const glm::vec3 p = s->EvaluatePosition(i / 2000.0);
            for (size_t k = 0; k < hull.size(); ++k) worst = std::min(worst, Cross2(hull[k], hull[(k + 1) % hull.size()], p));
        }
        if (bspline) {
            EXPECT_GE(worst, -1e-4f);
        } else {
            EXPECT_LT(worst, -0.05f);
        }
    }
}

TEST(SplineCurve, SamplesCarryTheTangentNormalSizeAndColour) {
    SplineScene scene;
    Spline* s = scene.rt.CreateObject("Arc")->AddComponent<Spline>();
    s->SetType(Spline::Type::CatmullRom);
    std::vector<SplinePoint> pts(3);
    pts[0].position = {0, 0, 0};
    pts[1].position = {3, 2, 0};
    pts[2].position = {6, 0, 0};
    pts[0].size = 1.0f;
    pts[1].size = 3.0f;
    pts[2].size = 2.0f;
    pts[0].color = {1, 0, 0, 1};
    pts[1].color = {0, 0, 1, 1};
    pts[2].color = {0, 0, 1, 0};
    s->SetPoints(pts);

    for (double p : {0.0, 0.1, 0.25, 0.4, 0.5, 0.77, 1.0}) {
        SCOPED_TRACE(p);
        const engine::SplineSample x = s->Evaluate(p);
        const double h = 1e-4;
        // Direction is checked against a central difference of positions. The clamps make it
        // one-sided at the ends: p = 0 compares 0.0001 with 0.
        const glm::vec3 ahead = s->EvaluatePosition(std::min(1.0, p + h));
        const glm::vec3 behind = s->EvaluatePosition(std::max(0.0, p - h));
        ExpectNear(x.direction, glm::normalize(ahead - behind), 1e-3f);
        EXPECT_NEAR(glm::length(x.direction), 1.0f, 1e-5f);
        EXPECT_NEAR(glm::length(x.normal), 1.0f, 1e-5f);
        EXPECT_NEAR(glm::dot(x.normal, x.direction), 0.0f, 1e-5f);
        ExpectNear(x.normal, {0, 0, 1}, 1e-5f);  // the points' normal, across a curve in the plane
        EXPECT_EQ(x.percent, p);
    }
    // 0.25 is halfway along the first of two segments: (1 + 3) / 2 = 2. Likewise 0.75 gives (3 +
    // 2) / 2 = 2.5, and the colour at 0.25 is half red, half blue.
    EXPECT_FLOAT_EQ(s->Evaluate(0.25).size, 2.0f);
    EXPECT_FLOAT_EQ(s->Evaluate(0.75).size, 2.5f);
    const glm::vec4 c = s->Evaluate(0.25).color;
    EXPECT_FLOAT_EQ(c.r, 0.5f);
    EXPECT_FLOAT_EQ(c.b, 0.5f);
    // Two segments of 10 samples plus the closing one make 21, so sample 10 is at percent 0.5.
    EXPECT_EQ(s->samples().size(), 21u);
    EXPECT_EQ(s->samples()[10].position, s->EvaluatePosition(0.5));
}

// The type decides the out-handle in use. Mirrored reflects the in-handle through the point, to
// (3, -1); free keeps that direction but the stored handle's own length, sqrt(1.25), giving about
// (2.79, -0.79); broken takes the stored (3, 0.5) as it is.
TEST(SplineCurve, BezierHandlesFollowThePointType) {
    struct Case {
        const char* name;
        SplinePoint::PointType type;
        glm::vec3 midpoint;
    };
    // The middle point at (2, 0) has its in-handle at (1, 1) and its out-handle stored at (3, 0.5).
    const Case cases[] = {
        {"mirrored", SplinePoint::PointType::SmoothMirrored, {3.375f, -0.375f, 0}},
        {"free", SplinePoint::PointType::SmoothFree, {3.2964635f, -0.2964635f, 0}},
        {"broken", SplinePoint::PointType::Broken, {3.375f, 0.1875f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SplineScene scene;
        Spline* s = scene.rt.CreateObject("Bezier")->AddComponent<Spline>();
        s->SetType(Spline::Type::Bezier);
        SplinePoint a({0, 0, 0}), b({2, 0, 0}), d({4, 0, 0});
        b.tangent = {1, 1, 0};
        b.tangent2 = {3, 0.5f, 0};
        b.type = c.type;
        s->SetPoints({a, b, d});
        ExpectNear(s->EvaluatePosition(0.5), {2, 0, 0}, 1e-6f);  // through its points
        // Percent 0.75 is the middle of the second segment, where a cubic is (P0 + 3 H1 + 3 H2 +
        // P3) / 8. The end point's handle lies on the point itself, so mirrored gives x = (2 + 9 +
        // 12 + 4) / 8 = 3.375 and y = -3 / 8 = -0.375.
        ExpectNear(s->EvaluatePosition(0.75), c.midpoint, 1e-5f);
        EXPECT_EQ(s->GetPoint(1).tangent2, glm::vec3(3, 0.5f, 0));  // kept as given
    }
}

TEST(SplineCurve, OnePointOrNone) {
    SplineScene scene;
    engine::GameObject* holder = scene.rt.CreateObject("Holder");
    holder->transform().SetPosition({1, 2, 3});
    Spline* s = holder->AddComponent<Spline>();
    EXPECT_TRUE(s->samples().empty());
    // Without points the object's own position stands in, here and for Project below.
    for (double p : {0.0, 0.5, 1.0}) ExpectNear(s->Evaluate(p).position, {1, 2, 3});
    EXPECT_EQ(s->CalculateLength(), 0.0f);
    ExpectNear(s->Project({5, 5, 5}).position, {1, 2, 3});

    SplinePoint only({3, 4, 0}, 2.5f);
    s->SetPoint(0, only);
    ASSERT_EQ(s->samples().size(), 1u);
    for (double p : {0.0, 0.3, 1.0}) {
        const engine::SplineSample x = s->Evaluate(p);
        EXPECT_EQ(x.position, glm::vec3(3, 4, 0));
        EXPECT_EQ(x.size, 2.5f);
        EXPECT_NEAR(glm::dot(x.direction, x.normal), 0.0f, 1e-6f);
    }
    // There is no length to travel, so the starting percent comes back unchanged.
    EXPECT_EQ(s->Travel(0.3, 5.0f), 0.3);
    EXPECT_EQ(s->CalculateLength(), 0.0f);
    EXPECT_EQ(s->Project({9, 9, 0}).position, glm::vec3(3, 4, 0));
}

TEST(SplineCurve, SetPointAppendsAndRebuildsLazilyOnce) {
    SplineScene scene;
    Spline* s = scene.rt.CreateObject("Chain")->AddComponent<Spline>();
    s->SetType(Spline::Type::Linear);
    int rebuilt = 0;
    auto counting = s->AddRebuildListener([&] { ++rebuilt; });
    // Setting index 2 on an empty spline grows it to three points.
    s->SetPoint(2, SplinePoint({2, 0, 0}));
    ASSERT_EQ(s->pointCount(), 3);
    EXPECT_EQ(s->GetPoint(0).position, glm::vec3(2, 0, 0));  // filled with the point given
    s->SetPoint(0, SplinePoint({0, 0, 0}));
    s->SetPoint(1, SplinePoint({1, 1, 0}));
    // Edits alone do not build the curve; the first read below does, and Travel and
    // CalculateLength reuse that build.
    EXPECT_EQ(rebuilt, 0);
    ExpectNear(s->EvaluatePosition(0.5), {1, 1, 0});
    s->Travel(0.0, 1.0f);
    s->CalculateLength();
    EXPECT_EQ(rebuilt, 1);
    s->SetPoint(1, SplinePoint({1, 2, 0}));
    s->Rebuild();
    // The explicit Rebuild already covers the edit, so the read after it must not build again.
    EXPECT_EQ(rebuilt, 2);
    ExpectNear(s->EvaluatePosition(0.5), {1, 2, 0});
    EXPECT_EQ(rebuilt, 2);
    EXPECT_EQ(s->buildCount(), 2u);
    EXPECT_THROW(s->GetPoint(3), std::out_of_range);
}

TEST(SplineCurve, ListenersMayLeaveAndJoinWhileCalled) {
    SplineScene scene;
    Spline* s = scene.Make(Spline::Type::Linear, {{0, 0, 0}, {1, 0, 0}});
    int first = 0, second = 0, joined = 0;
    // Declared ahead of the listener because it resets and assigns them from inside its own call,
    // when leaving already holds its subscription.
    engine::Subscription leaving, joining;
    leaving = s->AddRebuildListener([&] {
        ++first;
        leaving.Reset();
        joining = s->AddRebuildListener([&] { ++joined; });
    });
    auto staying = s->AddRebuildListener([&] { ++second; });
    s->Rebuild();
    EXPECT_EQ(first, 1);
    // The first listener removing itself must not make the second one be skipped.
    EXPECT_EQ(second, 1);
    // A listener added during a call waits for the next rebuild.
    EXPECT_EQ(joined, 0);
    s->Rebuild();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    EXPECT_EQ(joined, 1);
}

TEST(SplineCurve, LocalSplinesFollowTheirObject) {
    SplineScene scene;
    engine::GameObject* o = scene.rt.CreateObject("Rope");
    o->transform().SetPosition({5, 0, 0});
    // A quarter turn about z and a shift of 5 take local (x, y) to world (5 - y, x). Local (2, 0)
    // is thus world (5, 2), and the world point (5, 4) reads back as local (4, 0).
    o->transform().SetEulerAngles({0, 0, 90});
    Spline* s = o->AddComponent<Spline>();
    s->SetType(Spline::Type::Linear);
    s->SetSpace(Spline::Space::Local);
    s->SetPoint(0, SplinePoint({0, 0, 0}), Spline::Space::Local);
    s->SetPoint(1, SplinePoint({2, 0, 0}), Spline::Space::Local);
    s->SetPoint(2, SplinePoint({5, 4, 0}), Spline::Space::World);
    ExpectNear(s->Evaluate(0.5).position, {5, 2, 0});
    ExpectNear(s->Evaluate(0.5).direction, {0, 1, 0});
    ExpectNear(s->GetPoint(2, Spline::Space::Local).position, {4, 0, 0});
    ExpectNear(s->GetPoint(1, Spline::Space::World).position, {5, 2, 0});
    EXPECT_NEAR(s->CalculateLength(), 4.0f, 1e-5f);

    const uint64_t builds = s->buildCount();
    o->transform().SetPosition({0, 0, 0});
    ExpectNear(s->EvaluatePosition(1.0), {0, 4, 0});
    // Moving the object puts a local curve out of date, and the next read rebuilds it once. Local
    // (4, 0) is now at world (0, 4).
    EXPECT_EQ(s->buildCount(), builds + 1);
    ExpectNear(s->samples().back().position, {0, 4, 0});

    // Back to world space: the curve stays where it is.
    s->SetSpace(Spline::Space::World);
    // In world space the points no longer depend on the object, so this move must change nothing.
    o->transform().SetPosition({10, 10, 0});
    ExpectNear(s->EvaluatePosition(1.0), {0, 4, 0});
    ExpectNear(s->points()[1].position, {0, 2, 0});
}

}  // namespace
