// A collider's bounds worked out from its data, without bringing physics up
// to date: the same box as the built shape's, and the world left alone.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "PhysicsScene.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/EdgeCollider.h"
#include "engine/physics/PolygonCollider.h"
#include "engine/core/Transform.h"

namespace {

using physics_test::PhysicsScene;

// make builds the objects in the given scene and returns the collider to measure. It runs no step,
// so the shape isn't built yet when the test starts.
struct ShapeCase {
    const char* name;
    std::function<engine::Collider*(PhysicsScene&)> make;
};
// GoogleTest finds this overload by the argument's type and prints the case's name in place of its
// raw bytes.
void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

class PhysicsShapeBounds : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(PhysicsShapeBounds, MatchTheBuiltShapeAndTouchNothing) {
    PhysicsScene s;
    engine::Collider* c = GetParam().make(s);
    // The order matters: ShapeBounds must be called before bounds(), which syncs physics and would
    // hide any work the first call did.
    const auto before = s.world->syncCounts();
    const int bodies = s.world->bodyCount();
    const engine::Bounds measured = c->ShapeBounds();
    EXPECT_EQ(s.world->syncCounts().passes, before.passes) << "no sync for the measure";
    EXPECT_EQ(s.world->bodyCount(), bodies) << "nothing built";
    const engine::Bounds built = c->bounds();  // brings physics up to date
    // Shows that the counter does move on a sync, so the equal counts above are real evidence.
    EXPECT_GT(s.world->syncCounts().passes, before.passes);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(measured.min[i], built.min[i], 1e-4f) << i;
        EXPECT_NEAR(measured.max[i], built.max[i], 1e-4f) << i;
    }
    // Two empty boxes would also match each other, so the measured one must have some width.
    EXPECT_LT(measured.min.x, measured.max.x);
}

INSTANTIATE_TEST_SUITE_P(
    , PhysicsShapeBounds,
    ::testing::Values(
        ShapeCase{"Box",
                  [](PhysicsScene& s) {
                      return s.StaticBox("Box", {3.0f, -1.0f, 0.0f}, {4.0f, 0.5f, 1.0f})->GetComponent<engine::Collider>();
                  }},
        ShapeCase{"TurnedScaledBox",
                  [](PhysicsScene& s) {
                      // Turned by 30 degrees, half sizes 2 and 0.25 give a half width of 2 * 0.866
                      // + 0.25 * 0.5 = 1.857 around x = -2, so corners have to be rotated, not
                      // just scaled.
                      engine::GameObject* o = s.StaticBox("Ramp", {-2.0f, 4.0f, 0.0f}, {1.0f, 1.0f, 1.0f});
                      o->transform().SetRotation(engine::EulerToQuat({0.0f, 0.0f, 30.0f}));
                      o->transform().SetLocalScale({4.0f, 0.5f, 1.0f});
                      return o->GetComponent<engine::Collider>();
                  }},
        ShapeCase{"BallOnABody",
                  [](PhysicsScene& s) { return s.Ball("Ball", {1.0f, 7.0f, 0.0f}, 0.75f)->GetComponent<engine::Collider>(); }},
        ShapeCase{"CapsulePartOfACompound",
                  [](PhysicsScene& s) {
                      // The body's quarter turn carries the arm's local offset (1, 0, 0) to world
                      // (0, 3, 0) and lays the capsule on its side: x from -1 to 1, y from 2.75 to
                      // 3.25. This checks that the parent's rotation is counted.
                      engine::GameObject* body = s.DynamicBox("Body", {0.0f, 2.0f, 0.0f}, {1.0f, 1.0f, 1.0f});
                      body->transform().SetRotation(engine::EulerToQuat({0.0f, 0.0f, 90.0f}));
                      engine::GameObject* arm = s.Object("Arm", {1.0f, 0.0f, 0.0f}, body);
                      auto* c = arm->AddComponent<engine::CapsuleCollider>();
                      c->SetRadius(0.25f);
                      c->SetHeight(2.0f);
                      return static_cast<engine::Collider*>(c);
                  }},
        ShapeCase{"Polygon",
                  [](PhysicsScene& s) {
                      auto* c = s.Object("Wedge", {0.0f, 0.0f, 0.0f})->AddComponent<engine::PolygonCollider>();
                      c->SetPoints({{0.0f, 0.0f}, {3.0f, 0.0f}, {0.0f, 2.0f}});
                      return static_cast<engine::Collider*>(c);
                  }},
        ShapeCase{"Outline", [](PhysicsScene& s) {
                      // Moved by the object's position, the points span x from 3 to 7 and y from 0
                      // to 1.5.
                      auto* c = s.Object("Track", {5.0f, 1.0f, 0.0f})->AddComponent<engine::EdgeCollider>();
                      c->SetPoints({{-2.0f, 0.0f}, {0.0f, -1.0f}, {2.0f, 0.5f}});
                      return static_cast<engine::Collider*>(c);
                  }}),
    [](const auto& info) { return std::string(info.param.name); });

// One zero scale axis is enough to collapse the bounds to a point in x and y: the height of 1 is
// dropped too, and min and max are both (2, 3).
TEST(PhysicsShapeBoundsOf, AShapeScaledToNothingIsItsObjectsPosition) {
    PhysicsScene s;
    engine::GameObject* o = s.StaticBox("Flat", {2.0f, 3.0f, 0.0f}, {1.0f, 1.0f, 1.0f});
    o->transform().SetLocalScale({0.0f, 1.0f, 1.0f});
    const engine::Bounds b = o->GetComponent<engine::Collider>()->ShapeBounds();
    EXPECT_EQ(glm::vec2(b.min), glm::vec2(2.0f, 3.0f));
    EXPECT_EQ(glm::vec2(b.max), glm::vec2(2.0f, 3.0f));
}

}  // namespace
