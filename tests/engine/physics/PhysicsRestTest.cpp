// Bodies at rest and who hears about them: contact reports for components
// that come along after a contact began (the reports pass by objects whose
// components hear none), and bodies and chains that fall asleep on the floor
// (nothing of the engine's own keeps waking them) and wake when hit.
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "PhysicsScene.h"
#include "ReportLog.h"
#include "engine/core/Transform.h"
#include "engine/physics/HingeJoint.h"

using namespace physics_test;
using engine::Rigidbody;

namespace {

// Who starts listening to a ball resting on the floor, and how.
struct LateListener {
    const char* name;
    bool onFloor;      // the floor's object, else the ball's
    bool onChild;      // a child object of the ball holding its shape (its body's object hears)
    bool enableLater;  // added disabled, then enabled (else added at once)
};

class PhysicsLateListener : public ::testing::TestWithParam<LateListener> {};

TEST_P(PhysicsLateListener, HearsTheNextStepWithItsPointsAndImpulse) {
    const LateListener& c = GetParam();
    PhysicsScene s;
    s.world->SetAllowSleeping(false);  // the contact is solved every step
    engine::GameObject* floor = s.StaticBox("Floor", {0.0f, -0.5f, 0.0f}, {10.0f, 1.0f, 1.0f});
    engine::GameObject* ball = s.Object("Ball", {0.0f, 0.5f, 0.0f});
    ball->AddComponent<Rigidbody>();
    engine::GameObject* shape = ball;
    if (c.onChild) shape = s.Object("Shape", {0.0f, 0.0f, 0.0f}, ball);
    shape->AddComponent<engine::CircleCollider>()->SetRadius(0.5f);
    // Some time with nobody listening: the shapes' own components are left
    // out of the reports.
    s.Steps(30);

    engine::GameObject* listener = c.onFloor ? floor : ball;
    auto* log = listener->AddComponent<ReportLog>();
    if (c.enableLater) {
        log->SetEnabled(false);
        s.Steps(5);
        EXPECT_TRUE(log->entries.empty());
        log->SetEnabled(true);
    }
    s.Steps(1);
    ASSERT_EQ(log->entries.size(), 1u);
    const auto& e = log->entries.front();
    EXPECT_EQ(e.kind, "stay");
    EXPECT_EQ(e.other, c.onFloor ? shape->name() : std::string("Floor"));
    EXPECT_GT(e.points, 0u) << "the points of this step";
    EXPECT_NEAR(glm::length(e.impulse) / kDt, 9.81f, 1.0f) << "resting: the weight, m g, of this step";
    EXPECT_NEAR(std::abs(e.normal.y), 1.0f, 1e-3f);

    // And it goes on hearing every step.
    s.Steps(10);
    EXPECT_EQ(log->Count("stay"), 11);
}

const LateListener kLateListeners[] = {
    {"Ball", false, false, false},
    {"Floor", true, false, false},
    {"BodyOfAChildShape", false, true, false},
    {"BallEnabledLater", false, false, true},
    {"FloorEnabledLater", true, false, true},
};

INSTANTIATE_TEST_SUITE_P(Rest, PhysicsLateListener, ::testing::ValuesIn(kLateListeners),
                         [](const auto& info) { return std::string(info.param.name); });

// A chain of hinged balls with tight limits, the way a drawn chain is made.
std::vector<Rigidbody*> Chain(PhysicsScene& s, int nodes, glm::vec3 start, float spacing) {
    std::vector<Rigidbody*> out;
    for (int i = 0; i < nodes; ++i) {
        engine::GameObject* o = s.Ball("Node" + std::to_string(i), start + glm::vec3(spacing * i, 0.0f, 0.0f), 0.3f);
        out.push_back(o->GetComponent<Rigidbody>());
        out.back()->SetAngularDrag(0.5f);
        if (i > 0) {
            auto* h = o->AddComponent<engine::HingeJoint>();
            h->SetConnectedBody(out[i - 1]);
            h->SetUseLimits(true);
            h->SetLimits({-6.0f, 6.0f});
        }
    }
    return out;
}

int Awake(const std::vector<Rigidbody*>& bodies) {
    int n = 0;
    for (const Rigidbody* rb : bodies) n += !rb->IsSleeping();
    return n;
}

struct Resting {
    const char* name;
    bool chain;        // a chain of hinged balls, else one ball
    bool reportsHeard; // each body has a component that hears its contacts
};

class PhysicsResting : public ::testing::TestWithParam<Resting> {};

TEST_P(PhysicsResting, FallsAsleepOnTheFloorAndWakesWhenHit) {
    const Resting& c = GetParam();
    PhysicsScene s;
    s.StaticBox("Floor", {0.0f, -0.5f, 0.0f}, {30.0f, 1.0f, 1.0f});
    std::vector<Rigidbody*> bodies;
    if (c.chain) {
        bodies = Chain(s, 12, {-5.5f, 0.5f, 0.0f}, 1.0f);
    } else {
        bodies.push_back(s.Ball("Ball", {0.0f, 0.5f, 0.0f})->GetComponent<Rigidbody>());
    }
    std::vector<ReportLog*> logs;
    if (c.reportsHeard)
        for (Rigidbody* rb : bodies) logs.push_back(rb->gameObject().AddComponent<ReportLog>());

    // Box2D puts an island to sleep after half a second below its tolerances.
    int steps = 0;
    while (Awake(bodies) > 0 && steps < 250) {
        s.Steps(1);
        ++steps;
    }
    EXPECT_EQ(Awake(bodies), 0) << "still awake after " << steps << " steps";
    EXPECT_LT(steps, 150);
    // Asleep, it stays asleep while nothing touches it.
    s.Steps(50);
    EXPECT_EQ(Awake(bodies), 0);

    // A box dropped on it wakes it.
    const glm::vec3 hit = bodies[bodies.size() / 2]->position() + glm::vec3(0.0f, 2.0f, 0.0f);
    s.DynamicBox("Rock", hit, {0.5f, 0.5f, 1.0f});
    bool woke = false;
    for (int i = 0; i < 60 && !woke; ++i) {
        s.Steps(1);
        woke = Awake(bodies) > 0;
    }
    EXPECT_TRUE(woke);
    for (const ReportLog* log : logs) EXPECT_GT(log->Count("stay"), 0) << "each body rests on something";
}

const Resting kResting[] = {
    {"Ball", false, false},
    {"BallHeard", false, true},
    {"Chain", true, false},
    {"ChainHeard", true, true},
};

INSTANTIATE_TEST_SUITE_P(Rest, PhysicsResting, ::testing::ValuesIn(kResting),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PhysicsRest, ASleepingBodyGivenAVelocityWakesAndMoves) {
    PhysicsScene s;
    s.StaticBox("Floor", {0.0f, -0.5f, 0.0f}, {30.0f, 1.0f, 1.0f});
    Rigidbody* rb = s.Ball("Ball", {0.0f, 0.5f, 0.0f})->GetComponent<Rigidbody>();
    s.Steps(100);
    ASSERT_TRUE(rb->IsSleeping());
    rb->SetVelocity({2.0f, 0.0f, 0.0f});
    EXPECT_FALSE(rb->IsSleeping());
    s.Steps(10);
    EXPECT_GT(rb->position().x, 0.2f);

    // Stopped, it falls asleep again.
    rb->SetVelocity(glm::vec3(0.0f));
    rb->SetAngularVelocity(0.0f);
    s.Steps(60);
    ASSERT_TRUE(rb->IsSleeping());
    rb->SetAngularVelocity(-180.0f);
    EXPECT_FALSE(rb->IsSleeping());
    const float x = rb->position().x;
    s.Steps(25);
    EXPECT_GT(rb->position().x, x + 0.1f) << "friction turns the spin into a roll to the right";
}

}  // namespace
