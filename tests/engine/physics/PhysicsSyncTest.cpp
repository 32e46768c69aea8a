#include <gtest/gtest.h>

#include <string>

#include "PhysicsScene.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"

using engine::GameObject;
using engine::PhysicsWorld;
using engine::Rigidbody;
using physics_test::PhysicsScene;

namespace {

// A still scene: a static box, a kinematic ball, a kinematic ball riding a
// plain parent object, and a plain object with no physics at all.
struct StillScene {
    PhysicsScene s;
    GameObject* wall;
    GameObject* ball;
    GameObject* carrier;
    GameObject* rider;
    GameObject* decor;

    StillScene() {
        wall = s.StaticBox("Wall", {0, 0, 0}, {1, 1, 1});
        ball = s.Ball("Ball", {5, 0, 0});
        ball->GetComponent<Rigidbody>()->SetKinematic(true);
        carrier = s.Object("Carrier", {10, 0, 0});
        rider = s.Ball("Rider", {0, 0, 0});
        rider->transform().SetParent(&carrier->transform(), false);
        rider->GetComponent<Rigidbody>()->SetKinematic(true);
        decor = s.Object("Decor", {20, 0, 0});
        s.Steps(2);  // every shape built, every body placed
    }
    GameObject* Named(const std::string& name) const {
        if (name == "Wall") return wall;
        if (name == "Ball") return ball;
        if (name == "Carrier") return carrier;
        return decor;
    }
    PhysicsWorld::SyncCounts counts() const { return s.world->syncCounts(); }
};

struct SyncCase {
    const char* name;
    const char* moved;  // the object game code moves
    glm::vec3 to;       // its new world position
    uint64_t pushes;    // transforms physics takes in at the next step
    uint64_t passes;    // syncs that had something to look at
    glm::vec2 probe;    // where a shape should then be found (when pushes > 0)
};

class PhysicsSync : public ::testing::TestWithParam<SyncCase> {};

}  // namespace

// A transform game code changed reaches its body (or its static shape, or the
// body under it) at the next step, once; nothing else is pushed, and a step
// after which nobody moved anything has nothing to sync. A value set again
// unchanged is looked at but not pushed; a move of an object with no physics
// under it is not even looked at.
TEST_P(PhysicsSync, AChangedTransformReachesPhysicsOnceAtTheNextStep) {
    const SyncCase& c = GetParam();
    StillScene scene;
    const PhysicsWorld::SyncCounts still = scene.counts();
    scene.s.Steps(3);
    EXPECT_EQ(scene.counts().passes, still.passes) << "synced although nothing moved";
    EXPECT_EQ(scene.counts().pushes, still.pushes);

    scene.Named(c.moved)->transform().SetPosition(c.to);
    const PhysicsWorld::SyncCounts before = scene.counts();
    scene.s.Steps(1);
    EXPECT_EQ(scene.counts().pushes - before.pushes, c.pushes);
    EXPECT_EQ(scene.counts().passes - before.passes, c.passes);
    if (c.pushes > 0) {
        engine::Collider* found = engine::Physics::OverlapPoint(c.probe);
        ASSERT_NE(found, nullptr) << "the shape is not where its transform went";
        EXPECT_TRUE(&found->gameObject() == scene.Named(c.moved) || found->transform().IsChildOf(scene.Named(c.moved)->transform()));
    }

    const PhysicsWorld::SyncCounts after = scene.counts();
    scene.s.Steps(2);
    EXPECT_EQ(scene.counts().pushes, after.pushes) << "pushed again";
    EXPECT_EQ(scene.counts().passes, after.passes);
}

INSTANTIATE_TEST_SUITE_P(
    Moves, PhysicsSync,
    ::testing::Values(SyncCase{"StaticShape", "Wall", {0, 4, 0}, 1, 1, {0, 4}},
                      SyncCase{"KinematicBody", "Ball", {5, 4, 0}, 1, 1, {5, 4}},
                      SyncCase{"ParentOfABody", "Carrier", {10, 4, 0}, 1, 1, {10, 4}},
                      SyncCase{"SameValueAgain", "Ball", {5, 0, 0}, 0, 1, {5, 0}},
                      SyncCase{"NoPhysicsBelow", "Decor", {20, 4, 0}, 0, 0, {20, 4}}),
    [](const ::testing::TestParamInfo<SyncCase>& info) { return std::string(info.param.name); });

// A query sees a shape game code moved earlier in the same frame (the drawing
// board's line of sight to a marker it has just placed); the step after it
// does not push the shape a second time.
TEST(PhysicsSyncQuery, AQueryTakesInAMoveOfThisFrameAndTheStepDoesNotRepeatIt) {
    StillScene scene;
    scene.wall->transform().SetPosition({0, 6, 0});
    const PhysicsWorld::SyncCounts before = scene.counts();
    engine::RaycastHit hit;
    ASSERT_TRUE(engine::Physics::Raycast2D({-5, 6}, {1, 0}, 10.0f, engine::Physics::kAllLayers, hit));
    EXPECT_EQ(&hit.collider->gameObject(), scene.wall);
    EXPECT_NEAR(hit.point.x, -0.5f, 1e-4f);
    EXPECT_EQ(scene.counts().pushes - before.pushes, 1u);
    EXPECT_EQ(scene.counts().passes - before.passes, 1u);

    // Asked again with nothing moved in between: nothing to sync.
    ASSERT_TRUE(engine::Physics::Raycast2D({-5, 6}, {1, 0}, 10.0f, engine::Physics::kAllLayers, hit));
    EXPECT_EQ(scene.counts().passes - before.passes, 1u);

    scene.s.Steps(1);
    EXPECT_EQ(scene.counts().pushes - before.pushes, 1u) << "the step pushed the shape again";
    EXPECT_EQ(scene.counts().passes - before.passes, 1u);
}

// A new layer reaches the shape at the next sync, although nothing moved.
TEST(PhysicsSyncQuery, ALayerChangeIsSyncedWithoutAMove) {
    StillScene scene;
    scene.wall->SetLayer(3);
    engine::RaycastHit hit;
    // Short of the ball at x = 4.5: the wall is the only shape on the way.
    EXPECT_FALSE(engine::Physics::Raycast2D({-5, 0}, {1, 0}, 5.0f, ~(1u << 3), hit));
    ASSERT_TRUE(engine::Physics::Raycast2D({-5, 0}, {1, 0}, 5.0f, 1u << 3, hit));
    EXPECT_EQ(&hit.collider->gameObject(), scene.wall);
}

// Once its body has moved out from under it, an object's moves are no longer
// physics' business; the object it moved under is.
TEST(PhysicsSyncQuery, ABodyTakenFromItsParentLeavesTheParentsMovesUnsynced) {
    StillScene scene;
    scene.rider->transform().SetParent(&scene.decor->transform(), true);
    scene.s.Steps(1);
    const PhysicsWorld::SyncCounts before = scene.counts();
    scene.carrier->transform().SetPosition({10, 8, 0});
    scene.s.Steps(1);
    EXPECT_EQ(scene.counts().passes, before.passes);
    scene.decor->transform().SetPosition({20, 8, 0});
    scene.s.Steps(1);
    EXPECT_EQ(scene.counts().passes - before.passes, 1u);
    EXPECT_EQ(scene.counts().pushes - before.pushes, 1u);
    // It kept its place in the world when it moved under the decor, ten units to its left.
    EXPECT_NEAR(glm::distance(scene.rider->GetComponent<Rigidbody>()->position(), glm::vec3(10, 8, 0)), 0.0f, 1e-4f);
}
