/*
 * Checks how collider data becomes Box2D shapes: which outlines are accepted, what a zero scale
 * does, and how scale, offset and parent affect the result. Most tests set up one object, run a
 * few steps so that physics builds it, then read its shape count and the log. Others judge the
 * built shape by its effect, through a ball that lands on it, a ray that hits it or the bounds it
 * reports. Bad points should give no shape and an error naming the object, whereas a zero scale
 * should give no shape and no error.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "PhysicsScene.h"
#include "engine/core/Assets.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/EdgeCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PolygonCollider.h"
#include "support/TempDir.h"

using namespace physics_test;
using engine::Collider;

namespace {
// Plain substring search. Callers pass the object's name with its quotes, so messages about other
// objects don't count.
bool Mentions(const std::vector<std::string>& lines, const std::string& what) {
    for (const auto& l : lines)
        if (l.find(what) != std::string::npos) return true;
    return false;
}
// Casts along z at the given x and y, as a pointer would from a camera. It is true only if the
// nearest hit has that name, and hit is read only after the cast succeeds.
bool PointerHits(glm::vec2 at, const std::string& name) {
    engine::RaycastHit hit;
    return engine::Physics::Raycast({at.x, at.y, -10.0f}, {0, 0, 1}, 100.0f, engine::Physics::kAllLayers, hit) &&
           hit.gameObject()->name() == name;
}
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
}  // namespace

// Shared by the polygon and edge tests. The polygon test ignores loop.
struct OutlineCase {
    const char* name;
    std::vector<glm::vec2> points;
    bool loop;      // for edges
    int shapes;     // Box2D shapes expected
    const char* log;  // "error", "warning" or ""
};

class PhysicsPolygonPoints : public ::testing::TestWithParam<OutlineCase> {};

TEST_P(PhysicsPolygonPoints, AreCheckedBeforeBox2DSeesThem) {
    const OutlineCase& c = GetParam();
    PhysicsScene s;
    engine::GameObject* o = s.Object("Wedge", {0.0f, 0.0f, 0.0f});
    o->AddComponent<engine::PolygonCollider>()->SetPoints(c.points);
    o->AddComponent<engine::Rigidbody>();
    s.Steps(2);
    EXPECT_EQ(o->GetComponent<Collider>()->shapeCount(), c.shapes);
    const std::string level = c.log;
    // Both levels are checked in every case, so a warning must not come with an error, and a good
    // outline must log neither about this object.
    EXPECT_EQ(Mentions(s.Messages(engine::LogLevel::Error), "\"Wedge\""), level == "error");
    EXPECT_EQ(Mentions(s.Messages(engine::LogLevel::Warning), "\"Wedge\""), level == "warning");
}

// n points on the unit circle, counter-clockwise (or clockwise).
std::vector<glm::vec2> Ring(int n, bool clockwise = false) {
    std::vector<glm::vec2> p;
    for (int i = 0; i < n; ++i) {
        // i stops at n - 1, so the first point isn't repeated at the end. A negative angle step
        // reverses the winding.
        const float a = 6.2831853f * i / n * (clockwise ? -1.0f : 1.0f);
        p.push_back({std::cos(a), std::sin(a)});
    }
    return p;
}

// In WeldsToTwoPoints the third point is about 0.0014 from the second and the fourth 0.0005 from
// the first, so the four count as two. Eight points are accepted in either winding, nine are
// refused. NoArea is a sliver 1 wide and 0.00001 high. In Concave the point (1, 0.3) dents the
// right side; it still makes one shape, with a warning.
INSTANTIATE_TEST_SUITE_P(
    PhysicsCases, PhysicsPolygonPoints,
    ::testing::Values(
        OutlineCase{"Triangle", {{0, 0}, {1, 0}, {0, 1}}, false, 1, ""},
        OutlineCase{"ClockwiseOctagon", Ring(8, true), false, 1, ""},
        OutlineCase{"TwoPoints", {{0, 0}, {1, 0}}, false, 0, "error"},
        OutlineCase{"OnALine", {{0, 0}, {1, 0}, {2, 0}}, false, 0, "error"},
        OutlineCase{"WeldsToTwoPoints", {{0, 0}, {1, 0}, {1.001f, 0.001f}, {0.0005f, 0}}, false, 0, "error"},
        OutlineCase{"NinePoints", Ring(9), false, 0, "error"},
        OutlineCase{"NoArea", {{0, 0}, {1, 0}, {0.5f, 1e-5f}}, false, 0, "error"},
        OutlineCase{"NotANumber", {{0, 0}, {1, 0}, {kNaN, 1}}, false, 0, "error"},
        OutlineCase{"Concave", {{0, 0}, {2, 0}, {1, 0.3f}, {2, 2}, {0, 2}}, false, 1, "warning"}),
    [](const auto& info) { return std::string(info.param.name); });

class PhysicsEdgePoints : public ::testing::TestWithParam<OutlineCase> {};

TEST_P(PhysicsEdgePoints, AreCheckedBeforeBox2DSeesThem) {
    const OutlineCase& c = GetParam();
    PhysicsScene s;
    engine::GameObject* o = s.Object("Rail", {0.0f, 0.0f, 0.0f});
    auto* edge = o->AddComponent<engine::EdgeCollider>();
    edge->SetPoints(c.points);
    edge->SetLoop(c.loop);
    s.Steps(1);
    EXPECT_EQ(edge->shapeCount(), c.shapes);
    EXPECT_EQ(Mentions(s.Messages(engine::LogLevel::Error), "\"Rail\""), std::string(c.log) == "error");
}

// An open line makes one shape per segment, so 4 points give 3, while a closed loop counts as a
// single shape. A last point equal to the first is accepted in a loop, but a repeat in the middle
// refuses the whole outline instead of skipping one segment.
INSTANTIATE_TEST_SUITE_P(
    PhysicsCases, PhysicsEdgePoints,
    ::testing::Values(OutlineCase{"OpenLine", {{0, 0}, {1, 0}, {2, 1}, {3, 1}}, false, 3, ""},
                      OutlineCase{"ClosedSquare", {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}, true, 1, ""},
                      OutlineCase{"OnePoint", {{0, 0}}, false, 0, "error"},
                      OutlineCase{"RepeatedPoint", {{0, 0}, {1, 0}, {1, 0}, {2, 0}}, false, 0, "error"},
                      OutlineCase{"LoopOfTwo", {{0, 0}, {1, 0}}, true, 0, "error"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PhysicsShape, AClosedOutlineIsSolidFromOutsideWhicheverWayItWinds) {
    PhysicsScene s;
    engine::GameObject* o = s.Object("Frame", {0.0f, 0.0f, 0.0f});
    auto* edge = o->AddComponent<engine::EdgeCollider>();
    edge->SetPoints({{-2, 0}, {-2, 1}, {2, 1}, {2, 0}});  // clockwise
    edge->SetLoop(true);
    engine::GameObject* ball = s.Ball("Ball", {0.0f, 3.0f, 0.0f});
    s.Steps(80);
    // The frame's top edge is at y = 1 and the ball's radius is 0.5, so it rests at 1.5. If the
    // colliding side followed the winding, this clockwise outline would let the ball in from
    // above.
    EXPECT_NEAR(ball->transform().position().y, 1.5f, 0.02f);
}

// add puts the collider under test on the object. The scale has at least one zero in x or y.
struct ZeroCase {
    const char* name;
    std::function<void(engine::GameObject*)> add;
    glm::vec3 scale;
};

class PhysicsZeroScale : public ::testing::TestWithParam<ZeroCase> {};

TEST_P(PhysicsZeroScale, MakesNoShapeAndNoFuss) {
    PhysicsScene s;
    engine::GameObject* prop = s.Object("Prop", {0.0f, 0.0f, 0.0f});
    // Set before the collider is added, so no shape of normal size exists at any time.
    prop->transform().SetLocalScale(GetParam().scale);
    GetParam().add(prop);
    prop->AddComponent<engine::Rigidbody>();
    engine::GameObject* ball = s.Ball("Ball", {0.0f, 2.0f, 0.0f}, 0.25f);
    s.Steps(60);
    EXPECT_EQ(prop->GetComponent<Collider>()->shapeCount(), 0);
    EXPECT_TRUE(s.Messages(engine::LogLevel::Error).empty());
    // 60 steps are 1.2 s, in which a free ball falls about 7 units from y = 2, well past -3.
    EXPECT_LT(ball->transform().position().y, -3.0f) << "nothing to land on";
}

INSTANTIATE_TEST_SUITE_P(
    PhysicsCases, PhysicsZeroScale,
    ::testing::Values(
        ZeroCase{"BoxFlatInX", [](engine::GameObject* o) { o->AddComponent<engine::BoxCollider>(); }, {0, 1, 1}},
        ZeroCase{"BoxFlatInY", [](engine::GameObject* o) { o->AddComponent<engine::BoxCollider>(); }, {1, 0, 1}},
        ZeroCase{"Circle", [](engine::GameObject* o) { o->AddComponent<engine::CircleCollider>(); }, {0, 0, 0}},
        ZeroCase{"Capsule", [](engine::GameObject* o) { o->AddComponent<engine::CapsuleCollider>(); }, {0, 0, 0}},
        ZeroCase{"Polygon",
                 [](engine::GameObject* o) {
                     // Valid points at full scale; the zero y scale puts them all on one line,
                     // which must not be reported as a bad outline.
                     o->AddComponent<engine::PolygonCollider>()->SetPoints({{-1, -1}, {1, -1}, {0, 1}});
                 },
                 {1, 0, 1}},
        ZeroCase{"Edge",
                 [](engine::GameObject* o) {
                     o->AddComponent<engine::EdgeCollider>()->SetPoints({{-1, 0}, {1, 0}});
                 },
                 {0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PhysicsShape, ScalingAfterInstantiatingATemplateRebuildsTheShape) {
    TempDir dir;
    dir.Write("templates/crate.json", R"({"name": "Crate", "components": [{"type": "BoxCollider"}]})");
    // The new root comes first, then the cache is emptied so that nothing loaded from another root
    // is reused.
    engine::Assets::SetRoot(dir.path());
    engine::Assets::ClearCache();
    {
        // The inner block destroys the scene before the cache is cleared and the root is put back.
        PhysicsScene s;
        engine::GameObject* level = s.Object("LEVEL", {0.0f, 0.0f, 0.0f});
        engine::GameObject* crate = engine::Assets::LoadTemplate("crate")->Instantiate(*s.rt, &level->transform());
        s.Steps(1);
        // The default box is 1 wide, so its edge is at 0.5. Scaled by 3 the edge moves to 1.5 and
        // x = 1.2 hits; the parent's 0.5 then brings it back to 0.75 and x = 1.2 misses again.
        EXPECT_TRUE(PointerHits({0.4f, 0.0f}, "Crate"));
        EXPECT_FALSE(PointerHits({1.2f, 0.0f}, "Crate"));
        crate->transform().SetLocalScale(glm::vec3(3.0f));
        s.Steps(1);
        EXPECT_TRUE(PointerHits({1.2f, 0.0f}, "Crate"));
        level->transform().SetLocalScale({0.5f, 1.0f, 1.0f});  // the lossy scale counts
        s.Steps(1);
        EXPECT_FALSE(PointerHits({1.2f, 0.0f}, "Crate"));
        // Within the half sizes 0.75 and 1.5, so the parent's narrowing in x must leave the height
        // alone.
        EXPECT_TRUE(PointerHits({0.7f, 1.4f}, "Crate"));
        const engine::Bounds b = crate->GetComponent<Collider>()->bounds();
        EXPECT_NEAR(b.size().x, 1.5f, 1e-4f);
        EXPECT_NEAR(b.size().y, 3.0f, 1e-4f);
        EXPECT_NEAR(b.size().z, 3.0f, 1e-4f);
    }
    engine::Assets::ClearCache();
    engine::Assets::SetRoot(HEADWAY_ASSETS_DIR);
}

TEST(PhysicsShape, CapsuleAndOffsetsArePlacedInTheObjectsFrame) {
    PhysicsScene s;
    engine::GameObject* o = s.Object("Pill", {1.0f, 2.0f, 0.0f});
    o->transform().SetLocalScale({2.0f, 1.0f, 1.0f});
    auto* c = o->AddComponent<engine::CapsuleCollider>();
    c->SetRadius(0.5f);
    c->SetHeight(3.0f);
    c->SetCenter({0.5f, 0.0f, 0.0f});
    // No step is needed, since bounds() brings physics up to date itself. The y range 0.5 to 3.5
    // around 2 shows that the height of 3 includes the round ends.
    const engine::Bounds b = c->bounds();
    EXPECT_NEAR(b.min.x, 1.0f, 1e-4f);  // centre 1 + 0.5 * 2, radius 0.5 * 2
    EXPECT_NEAR(b.max.x, 3.0f, 1e-4f);
    EXPECT_NEAR(b.min.y, 0.5f, 1e-4f);
    EXPECT_NEAR(b.max.y, 3.5f, 1e-4f);
    EXPECT_EQ(c->shapeCount(), 3);
    // Level with the centre, the nearest point is on the right side at x = 3. A point already
    // inside comes back unchanged.
    EXPECT_NEAR(glm::distance(c->ClosestPoint({5.0f, 2.0f, 0.0f}), glm::vec3(3.0f, 2.0f, 0.0f)), 0.0f, 1e-3f);
    EXPECT_EQ(c->ClosestPoint({2.0f, 2.5f, 0.0f}), glm::vec3(2.0f, 2.5f, 0.0f)) << "inside";
}
