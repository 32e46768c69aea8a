/*
 * Steps small scenes of rigid bodies and compares the outcome with motion worked out by hand: free
 * fall, spin, kinematic moves, forces, constraints and fast shots at a thin wall. A test sets
 * bodies up through their Rigidbody, runs a fixed number of steps, then reads the result from the
 * Transform or the Rigidbody, which have to agree. Expected falls come from the step-by-step sum
 * in FallAfter, not from g t^2 / 2, so tolerances can stay small. Settings and forces have to go
 * in before the steps meant to show them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsScene.h"
#include "engine/core/Transform.h"

using namespace physics_test;
using engine::Rigidbody;

namespace {
// Box2D integrates velocity first: after n steps from rest a body has fallen g dt^2 n(n+1)/2.
float FallAfter(int steps, float g = 9.81f) { return g * kDt * kDt * steps * (steps + 1) * 0.5f; }
}  // namespace

TEST(PhysicsBody, FallsUnderGravityAndTheTransformFollows) {
    PhysicsScene s;
    engine::GameObject* ball = s.Ball("Ball", {1.0f, 10.0f, 2.0f});
    s.Steps(50);
    const glm::vec3 p = ball->transform().position();
    // 50 steps are 1 s, and the sum gives 9.81 * 0.0004 * 1275, about 5.003, where the smooth
    // formula would give 4.905. That gap is far wider than the tolerance.
    EXPECT_NEAR(p.y, 10.0f - FallAfter(50), 1e-3f);
    EXPECT_FLOAT_EQ(p.x, 1.0f);
    EXPECT_FLOAT_EQ(p.z, 2.0f) << "the Transform's z is kept";
    EXPECT_EQ(ball->GetComponent<Rigidbody>()->position(), p);
    EXPECT_NEAR(ball->GetComponent<Rigidbody>()->velocity().y, -9.81f * 50 * kDt, 1e-3f);
}

// One row of settings with the distance the box should fall in 25 steps, counted positive
// downwards.
struct MotionCase {
    const char* name;
    bool useGravity;
    bool kinematic;
    float expectedDrop;
};

class PhysicsBodyMotion : public ::testing::TestWithParam<MotionCase> {};

TEST_P(PhysicsBodyMotion, DropsAsItsSettingsSay) {
    const MotionCase& c = GetParam();
    PhysicsScene s;
    engine::GameObject* box = s.DynamicBox("Box", {0.0f, 5.0f, 0.0f}, glm::vec3(1.0f));
    auto* rb = box->GetComponent<Rigidbody>();
    rb->SetUseGravity(c.useGravity);
    rb->SetKinematic(c.kinematic);
    s.Steps(25);
    EXPECT_NEAR(5.0f - box->transform().position().y, c.expectedDrop, 1e-3f);
}

// FallAfter(25) is about 1.275. The kinematic row leaves gravity on, to show that being kinematic
// outweighs it.
INSTANTIATE_TEST_SUITE_P(PhysicsSettings, PhysicsBodyMotion,
                         ::testing::Values(MotionCase{"Gravity", true, false, FallAfter(25)},
                                           MotionCase{"GravityOff", false, false, 0.0f},
                                           MotionCase{"Kinematic", true, true, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PhysicsBody, BecomingKinematicStopsAFallingBody) {
    PhysicsScene s;
    engine::GameObject* box = s.DynamicBox("Box", {0.0f, 5.0f, 0.0f}, glm::vec3(1.0f));
    s.Steps(10);
    box->GetComponent<Rigidbody>()->SetKinematic(true);
    // Taken after the switch and before more steps. The box was falling at about 1.96 m/s, so a
    // speed that was kept would carry it roughly 0.39 m further in the next 10 steps.
    const float y = box->transform().position().y;
    s.Steps(10);
    EXPECT_FLOAT_EQ(box->transform().position().y, y);
}

TEST(PhysicsBody, KeepsTheXAndYRotationWhileTurningAboutZ) {
    PhysicsScene s;
    engine::GameObject* wheel = s.Ball("Wheel", {0.0f, 0.0f, 0.0f});
    wheel->transform().SetLocalEulerAngles({0.0f, 30.0f, 0.0f});
    auto* rb = wheel->GetComponent<Rigidbody>();
    rb->SetUseGravity(false);
    // Drag would slow the spin and leave it short of the quarter turn: 90 degrees a second over 50
    // steps of 0.02 s is 90 degrees.
    rb->SetAngularDrag(0.0f);
    rb->SetAngularVelocity(90.0f);
    s.Steps(50);
    const glm::vec3 e = wheel->transform().eulerAngles();
    EXPECT_NEAR(e.x, 0.0f, 1e-2f);
    EXPECT_NEAR(e.y, 30.0f, 1e-2f);
    EXPECT_NEAR(e.z, 90.0f, 1e-2f);
    EXPECT_NEAR(rb->rotation(), 90.0f, 1e-2f);
}

TEST(PhysicsBody, MovingTheTransformTeleportsTheBody) {
    PhysicsScene s;
    engine::GameObject* ball = s.Ball("Ball", {0.0f, 0.0f, 0.0f});
    ball->GetComponent<Rigidbody>()->SetUseGravity(false);
    s.Steps(2);
    // The pose is changed on the Transform alone, and the next step has to carry it into the body.
    // With gravity off nothing else moves the ball, so the position can be compared exactly.
    ball->transform().SetPosition({4.0f, 3.0f, 0.0f});
    ball->transform().SetEulerAngles({0.0f, 0.0f, 45.0f});
    s.Steps(1);
    EXPECT_EQ(ball->GetComponent<Rigidbody>()->position(), glm::vec3(4.0f, 3.0f, 0.0f));
    EXPECT_NEAR(ball->GetComponent<Rigidbody>()->rotation(), 45.0f, 1e-3f);
}

TEST(PhysicsBody, KinematicMovePositionArrivesInOneStepAndPushes) {
    PhysicsScene s;
    engine::GameObject* pusher = s.DynamicBox("Pusher", {0.0f, 0.0f, 0.0f}, glm::vec3(1.0f));
    auto* rb = pusher->GetComponent<Rigidbody>();
    rb->SetKinematic(true);
    engine::GameObject* crate = s.DynamicBox("Crate", {1.5f, 0.0f, 0.0f}, glm::vec3(1.0f));
    crate->GetComponent<Rigidbody>()->SetUseGravity(false);
    s.Steps(1);
    for (int i = 1; i <= 10; ++i) {
        // A move is asked for before each step and is complete when that step ends. Ten moves of
        // 0.1 bring the pusher to x = 1, near enough to the crate's start at 1.5 for the two boxes
        // to meet.
        rb->MovePosition({0.1f * i, 0.0f, 0.0f});
        s.Steps(1);
        EXPECT_NEAR(pusher->transform().position().x, 0.1f * i, 1e-4f);
    }
    EXPECT_EQ(rb->velocity(), glm::vec3(0.0f)) << "a kinematic body does not keep the move's speed";
    EXPECT_GT(crate->transform().position().x, 1.5f) << "the moving body pushes what it meets";
}

TEST(PhysicsBody, ForceModesChangeVelocityByMass) {
    PhysicsScene s;
    engine::GameObject* box = s.DynamicBox("Box", {0.0f, 0.0f, 0.0f}, glm::vec3(1.0f));
    auto* rb = box->GetComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetMass(4.0f);
    // An impulse is divided by the mass, 8 / 4 = 2, and shows in the velocity at once, before any
    // step. VelocityChange below ignores the mass and adds its 3 as given.
    rb->AddForce({8.0f, 0.0f, 0.0f}, engine::ForceMode::Impulse);
    EXPECT_NEAR(rb->velocity().x, 2.0f, 1e-5f);
    rb->AddForce({0.0f, 3.0f, 0.0f}, engine::ForceMode::VelocityChange);
    EXPECT_NEAR(rb->velocity().y, 3.0f, 1e-5f);
    // A force works through the step's time: 40 / 4 * 0.02 = 0.2, which takes x from 2 to 2.2.
    rb->AddForce({40.0f, 0.0f, 0.0f}, engine::ForceMode::Force);  // over one step of 0.02 s
    s.Steps(1);
    EXPECT_NEAR(rb->velocity().x, 2.0f + 40.0f / 4.0f * kDt, 1e-4f);
}

TEST(PhysicsBody, AChildBodyUnderAMovingBodyFollowsItsOwnPhysics) {
    // Written parent first: a child body's pose is not dragged along by its parent's.
    PhysicsScene s;
    engine::GameObject* level = s.Object("LEVEL", {0.0f, 0.0f, 0.0f});
    engine::GameObject* parent = s.Object("Parent", {0.0f, 10.0f, 0.0f}, level);
    engine::GameObject* child = s.Object("Child", {3.0f, 0.0f, 0.0f}, parent);
    child->AddComponent<engine::CircleCollider>();
    // With the child's body made first, writing poses in creation order would place the child and
    // then move its parent, dragging it down by the parent's fall of about 1.82.
    child->AddComponent<Rigidbody>()->SetUseGravity(false);  // the child's body is made first
    parent->AddComponent<engine::CircleCollider>();
    parent->AddComponent<Rigidbody>();
    s.Steps(30);
    EXPECT_NEAR(parent->transform().position().y, 10.0f - FallAfter(30), 1e-3f);
    EXPECT_NEAR(child->transform().position().x, 3.0f, 1e-4f);
    EXPECT_NEAR(child->transform().position().y, 10.0f, 1e-4f) << "the child floats where its body is";
}

TEST(PhysicsBody, AComponentMadeBeforeTheWorldJoinsItAndOutlivesIt) {
    // Starts without a physics world, so the ball's components exist before there is anything to
    // join.
    PhysicsScene s(false);
    engine::GameObject* ball = s.Ball("Ball", {0.0f, 10.0f, 0.0f});
    s.Steps(5);
    EXPECT_FLOAT_EQ(ball->transform().position().y, 10.0f) << "no world, no physics";
    s.AddWorld();
    s.Steps(5);
    // The fall is counted from the moment the world was added, five steps or about 0.059; the five
    // steps before it leave no speed behind.
    EXPECT_NEAR(ball->transform().position().y, 10.0f - FallAfter(5), 1e-4f);
    s.world.reset();
    s.Steps(2);
    // The Rigidbody is torn down after its world has gone, so its cleanup must not rely on the
    // world still being there.
    s.rt->DestroyImmediate(ball);
}

TEST(PhysicsBody, SameSceneSameResult) {
    // Both runs build the whole scene anew. Twelve balls and boxes, offset in x, drop onto one
    // floor, so the outcome hangs on many contacts and the order in which they are solved, and the
    // positions are compared without a tolerance.
    auto run = [] {
        PhysicsScene s;
        s.StaticBox("Floor", {0.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 1.0f});
        std::vector<engine::GameObject*> pile;
        for (int i = 0; i < 12; ++i)
            pile.push_back(i % 2 ? s.Ball("B", {0.3f * (i % 3), 1.0f + i, 0.0f})
                                 : s.DynamicBox("C", {-0.2f * (i % 4), 1.0f + i, 0.0f}, glm::vec3(0.8f)));
        s.Steps(120);
        std::vector<glm::vec3> out;
        for (auto* o : pile) out.push_back(o->transform().position());
        return out;
    };
    EXPECT_EQ(run(), run());
}

struct CcdCase {
    const char* name;
    engine::CollisionDetectionMode mode;
    // True when the shot should still be on the near side of the wall, x below 5, after the steps.
    bool stopped;
};

class PhysicsContinuous : public ::testing::TestWithParam<CcdCase> {};

TEST_P(PhysicsContinuous, AFastSmallBodyAndAThinMovingWall) {
    PhysicsScene s;
    // The wall is a dynamic body on purpose: Box2D sweeps ordinary moving bodies against static
    // shapes anyway, so a static wall could stop the shot in both modes. Its large mass keeps the
    // hit from pushing it far.
    engine::GameObject* wall = s.DynamicBox("Wall", {5.0f, 0.0f, 0.0f}, {0.1f, 4.0f, 1.0f});
    wall->GetComponent<Rigidbody>()->SetUseGravity(false);
    wall->GetComponent<Rigidbody>()->SetMass(1000.0f);
    engine::GameObject* shot = s.Ball("Shot", {0.0f, 0.0f, 0.0f}, 0.05f);
    auto* rb = shot->GetComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetCollisionDetection(GetParam().mode);
    // Checked only at the ends of steps, the shot is at x = 4 and then at x = 8, so it passes the
    // wall at 5 without touching it.
    rb->SetVelocity({200.0f, 0.0f, 0.0f});  // 4 m a step
    s.Steps(5);
    EXPECT_EQ(shot->transform().position().x < 5.0f, GetParam().stopped) << shot->transform().position().x;
}

INSTANTIATE_TEST_SUITE_P(PhysicsModes, PhysicsContinuous,
                         ::testing::Values(CcdCase{"Discrete", engine::CollisionDetectionMode::Discrete, false},
                                           CcdCase{"Continuous", engine::CollisionDetectionMode::Continuous, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PhysicsBody, ConstraintsReadBackExactlyAndRotationAboutZIsFreezeRotation) {
    using engine::RigidbodyConstraints;
    PhysicsScene s;
    engine::GameObject* box = s.DynamicBox("Box", {0.0f, 5.0f, 0.0f}, glm::vec3(1.0f));
    auto* rb = box->GetComponent<Rigidbody>();
    const RigidbodyConstraints plane =
        RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationY;
    // The box is already spinning when the freeze comes, so the freeze has to end existing motion
    // as well as prevent new.
    rb->SetAngularVelocity(90.0f);
    s.Steps(1);
    rb->SetConstraints(plane | RigidbodyConstraints::FreezeRotationZ);
    EXPECT_TRUE(rb->freezeRotation());
    const float held = rb->rotation();
    s.Steps(5);
    EXPECT_FLOAT_EQ(rb->rotation(), held);
    EXPECT_FLOAT_EQ(rb->angularVelocity(), 0.0f) << "held about z";
    // Dropping the z flag has to let the box turn again, while the other three flags read back
    // exactly as they were set.
    rb->SetConstraints(plane);
    EXPECT_EQ(rb->constraints(), plane);
    EXPECT_FALSE(rb->freezeRotation()) << "every other freedom released";
    rb->SetAngularVelocity(90.0f);
    s.Steps(5);
    // The wide tolerance leaves room for the default angular drag, which this test does not switch
    // off.
    EXPECT_NEAR(rb->angularVelocity(), 90.0f, 5.0f);
    // The shortcut adds the z flag and leaves the other constraints in place.
    rb->SetFreezeRotation(true);
    EXPECT_EQ(rb->constraints(), plane | RigidbodyConstraints::FreezeRotationZ);
}
