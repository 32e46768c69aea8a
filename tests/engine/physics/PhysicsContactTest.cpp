/*
 * Steps small physics scenes and checks the contact reports that reach the objects in them. A test
 * builds bodies in a PhysicsScene, adds a ReportLog to the objects it watches, runs a fixed number
 * of steps and reads the logged entries. The logs go on before stepping, because the counts cover
 * the whole run. One parameterised test swaps in handlers that alter the world in the middle of
 * delivery. Step counts and bounds belong together: positions and times follow from gravity and a
 * step of 0.02 s.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/glm.hpp>

#include "PhysicsScene.h"
#include "ReportLog.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/EdgeCollider.h"

using namespace physics_test;
using engine::Rigidbody;

TEST(PhysicsContact, BallOnABoxEntersStaysAndExitsWithTheImpulseOfTheStep) {
    PhysicsScene s;
    engine::GameObject* floor = s.StaticBox("Floor", {0.0f, -0.5f, 0.0f}, {10.0f, 1.0f, 1.0f});
    auto* floorLog = floor->AddComponent<ReportLog>();
    engine::GameObject* ball = s.Ball("Ball", {0.0f, 5.5f, 0.0f});
    auto* log = ball->AddComponent<ReportLog>();

    // The fall takes sqrt(2 * 5 / 9.81), about 1.01 s or 51 steps, so 80 steps leave nearly 30 of
    // rest to examine.
    s.Steps(80);  // falls 5 m in about 1 s, lands hard, settles
    ASSERT_FALSE(log->entries.empty());
    const auto& landing = log->entries.front();
    EXPECT_EQ(landing.kind, "enter");
    EXPECT_EQ(landing.other, "Floor");
    EXPECT_GT(glm::length(landing.impulse) / kDt, 300.0f) << "a hard landing: about m v / dt = 1 * 10 / 0.02";
    EXPECT_GT(landing.impulse.y, 0.0f) << "the floor pushes the ball up";
    EXPECT_GT(landing.points, 0u);
    EXPECT_NEAR(landing.normal.y, 1.0f, 1e-3f) << "normals point from the other party to the receiver";
    EXPECT_EQ(log->Count("enter"), 1);
    EXPECT_EQ(log->Count("exit"), 0);
    ASSERT_GT(log->Count("stay"), 10);
    // The window opens 0.2 s after the landing, when the impact has died down, and spans about 10
    // steps. At rest one step's impulse is 1 * 9.81 * 0.02, about 0.196, and dividing by the step
    // gives the weight. Counting the entries keeps the loop from passing with nothing checked.
    int resting = 0;
    for (const auto& e : log->entries)
        if (e.time > landing.time + 0.2 && e.time < landing.time + 0.4) {
            ++resting;
            EXPECT_EQ(e.kind, "stay");
            EXPECT_NEAR(glm::length(e.impulse) / kDt, 9.81f, 1.0f) << "resting: the weight, m g";
        }
    EXPECT_GE(resting, 5);

    // The floor hears the same contact, with the ball as the other party.
    ASSERT_FALSE(floorLog->entries.empty());
    EXPECT_EQ(floorLog->entries.front().kind, "enter");
    EXPECT_EQ(floorLog->entries.front().other, "Ball");
    // The impulse is told from the receiver's side, so the floor sees the opposite sign.
    EXPECT_LT(floorLog->entries.front().impulse.y, 0.0f);

    // Far enough to end the touch, and high enough that two steps of falling cannot start another,
    // so the exit counts stay exact.
    ball->transform().SetPosition({0.0f, 20.0f, 0.0f});
    s.Steps(2);
    EXPECT_EQ(log->Count("exit"), 1);
    EXPECT_EQ(log->entries.back().kind, "exit");
    EXPECT_EQ(floorLog->Count("exit"), 1);
    // Enter first, then only stays, then the exit.
    for (size_t i = 1; i + 1 < log->entries.size(); ++i) EXPECT_EQ(log->entries[i].kind, "stay") << i;
}

TEST(PhysicsContact, StayGoesOnWhileBodiesSleepOnEachOther) {
    PhysicsScene s;
    s.StaticBox("Floor", {0.0f, -0.5f, 0.0f}, {10.0f, 1.0f, 1.0f});
    engine::GameObject* box = s.DynamicBox("Box", {0.0f, 0.5f, 0.0f}, glm::vec3(1.0f));
    auto* log = box->AddComponent<ReportLog>();
    // The box starts with its underside on the floor's top at y = 0, so it has these 2 s to come
    // to rest and fall asleep. The stays are counted only once that is confirmed.
    s.Steps(100);
    ASSERT_TRUE(box->GetComponent<Rigidbody>()->IsSleeping());
    const int stays = log->Count("stay");
    s.Steps(10);
    EXPECT_EQ(log->Count("stay"), stays + 10) << "every step while touching";
    EXPECT_EQ(log->Count("exit"), 0);
    // This report comes from a step in which the box slept, yet its points and normal must still
    // describe the standing contact.
    const auto& last = log->entries.back();
    EXPECT_EQ(last.impulse, glm::vec3(0.0f)) << "no solve, no impulse";
    EXPECT_GT(last.points, 0u);
    EXPECT_NEAR(last.normal.y, 1.0f, 1e-3f);
}

TEST(PhysicsContact, TriggerEntersAndExitsOnce) {
    PhysicsScene s;
    engine::GameObject* zone = s.StaticBox("Zone", {0.0f, 0.0f, 0.0f}, {4.0f, 1.0f, 1.0f});
    // Set before the first step, so no solid contact is ever made and the count of plain enters
    // can be 0.
    zone->GetComponent<engine::Collider>()->SetTrigger(true);
    auto* zoneLog = zone->AddComponent<ReportLog>();
    engine::GameObject* ball = s.Ball("Ball", {0.0f, 3.0f, 0.0f}, 0.25f);
    auto* log = ball->AddComponent<ReportLog>();
    // In 1.2 s free fall covers about 7 m, so the ball ends near y = -4. Had the zone held it up,
    // it would have stayed above 0.
    s.Steps(60);
    EXPECT_LT(ball->transform().position().y, -2.0f) << "a trigger does not stop the ball";
    for (ReportLog* l : {log, zoneLog}) {
        EXPECT_EQ(l->Count("trigger-enter"), 1);
        EXPECT_EQ(l->Count("trigger-exit"), 1);
        EXPECT_GT(l->Count("trigger-stay"), 0);
        EXPECT_EQ(l->Count("enter"), 0);
        EXPECT_EQ(l->entries.front().kind, "trigger-enter");
        EXPECT_EQ(l->entries.back().kind, "trigger-exit");
    }
    EXPECT_EQ(log->entries.front().other, "Zone");
    EXPECT_EQ(zoneLog->entries.front().other, "Ball");
}

TEST(PhysicsContact, ACompoundBodyHearsItsPartsAndThePartsHearThemselves) {
    PhysicsScene s;
    s.StaticBox("Floor", {0.0f, -0.5f, 0.0f}, {10.0f, 1.0f, 1.0f});
    engine::GameObject* cart = s.Object("Cart", {0.0f, 3.0f, 0.0f});
    // The body sits on the cart, but the only collider is on the child, so a report has to reach
    // both objects.
    cart->AddComponent<Rigidbody>();
    auto* cartLog = cart->AddComponent<ReportLog>();
    // The position is relative to the cart: (0, 3) + (2, -1) puts the wheel at (2, 2) in the
    // world.
    engine::GameObject* wheel = s.Object("Wheel", {2.0f, -1.0f, 0.0f}, cart);
    wheel->AddComponent<engine::CircleCollider>()->SetRadius(0.5f);
    auto* wheelLog = wheel->AddComponent<ReportLog>();
    s.Steps(60);
    EXPECT_NEAR(wheel->transform().position().y, 0.5f, 0.05f) << "the part rests on the floor";
    // The cart is 1 m above its wheel, so 0.5 + 1 = 1.5 holds only if the body lands without
    // tipping.
    EXPECT_NEAR(cart->transform().position().y, 1.5f, 0.05f);
    EXPECT_EQ(cartLog->Count("enter"), 1);
    EXPECT_EQ(wheelLog->Count("enter"), 1);
    EXPECT_EQ(cart->GetComponent<Rigidbody>()->mass(), 1.0f);
}

TEST(PhysicsContact, PartsOfOneColliderMakeOneContact) {
    // A capsule is three Box2D shapes; rolling along a line of segments crosses many.
    PhysicsScene s;
    engine::GameObject* ground = s.Object("Ground", {0.0f, 0.0f, 0.0f});
    auto* edge = ground->AddComponent<engine::EdgeCollider>();
    std::vector<glm::vec2> pts;
    // 21 points give 20 segments of 1 m. The 2 m long capsule spans several at once, and they must
    // still count as one contact with one enter.
    for (int i = -10; i <= 10; ++i) pts.push_back({static_cast<float>(i), 0.0f});
    edge->SetPoints(pts);
    engine::GameObject* pill = s.Object("Pill", {-6.0f, 0.6f, 0.0f});
    auto* capsule = pill->AddComponent<engine::CapsuleCollider>();
    capsule->SetDirection(engine::CapsuleDirection::Horizontal);
    capsule->SetRadius(0.5f);
    capsule->SetHeight(2.0f);
    // Friction is taken off both sides so that the pill keeps its speed: 4 m/s for 2 s carries it
    // about 8 m, from x = -6 to near 2, still on the line.
    capsule->SetFriction(0.0f);
    edge->SetFriction(0.0f);
    pill->AddComponent<Rigidbody>()->SetVelocity({4.0f, 0.0f, 0.0f});
    auto* log = pill->AddComponent<ReportLog>();
    s.Steps(100);
    EXPECT_GT(pill->transform().position().x, -2.0f) << "it slid along several segments";
    EXPECT_EQ(log->Count("enter"), 1);
    EXPECT_EQ(log->Count("exit"), 0);
}

// One way for an enter handler to alter the world. The name becomes part of the test's name, so it
// must be made of letters and digits.
struct HandlerCase {
    const char* name;
    // What the ball's first enter handler does to itself or the floor it landed on.
    std::function<void(engine::Runtime&, engine::GameObject& ball, engine::GameObject& other)> act;
};

class PhysicsContactHandler : public ::testing::TestWithParam<HandlerCase> {};

TEST_P(PhysicsContactHandler, MayChangeTheWorldWhileReportsAreDelivered) {
    PhysicsScene s;
    s.StaticBox("Floor", {0.0f, -0.5f, 0.0f}, {4.0f, 1.0f, 1.0f});
    engine::GameObject* ball = s.Ball("Ball", {0.0f, 1.0f, 0.0f});
    // Another ball lands on its own floor at the same step: its reports still go out.
    s.StaticBox("Floor2", {10.0f, -0.5f, 0.0f}, {4.0f, 1.0f, 1.0f});
    // Same height and same kind of ball as the first, so both fall 0.5 m and land together, after
    // about 0.32 s or 16 steps.
    engine::GameObject* other = s.Ball("Other", {10.0f, 1.0f, 0.0f});
    auto* otherLog = other->AddComponent<ReportLog>();
    auto* log = ball->AddComponent<ReportLog>();
    // Lets the action run once only; a later enter must not repeat it on objects that may be gone.
    bool fired = false;
    log->onEnter = [&](const engine::Collision& c) {
        if (fired) return;
        fired = true;
        // Must stay the last statement: the call may destroy the ball, and with it the log that
        // holds this very handler.
        GetParam().act(*s.rt, *ball, *c.gameObject);
    };
    // From here on ball, its log and the floor may no longer exist, so the checks read only the
    // local flag and the other ball's log.
    s.Steps(60);
    EXPECT_TRUE(fired);
    EXPECT_EQ(otherLog->Count("enter"), 1);
    EXPECT_GT(otherLog->Count("stay"), 0);
    // A few more steps show that the changed world can still be simulated.
    s.Steps(5);
}

INSTANTIATE_TEST_SUITE_P(
    PhysicsHandlers, PhysicsContactHandler,
    ::testing::Values(
        HandlerCase{"DestroySelfNow", [](engine::Runtime& rt, engine::GameObject& ball,
                                         engine::GameObject&) { rt.DestroyImmediate(&ball); }},
        HandlerCase{"DestroyOtherNow", [](engine::Runtime& rt, engine::GameObject&,
                                          engine::GameObject& other) { rt.DestroyImmediate(&other); }},
        HandlerCase{"DestroySelfLater",
                    [](engine::Runtime& rt, engine::GameObject& ball, engine::GameObject&) { rt.Destroy(&ball); }},
        HandlerCase{"RemoveOwnBody",
                    [](engine::Runtime& rt, engine::GameObject& ball, engine::GameObject&) {
                        rt.DestroyImmediate(ball.GetComponent<Rigidbody>());
                    }},
        HandlerCase{"AddBodies",
                    [](engine::Runtime& rt, engine::GameObject&, engine::GameObject&) {
                        // Placed at x = -3, beyond the floor's left end at -2. The collider and
                        // the body are both added while reports are still going out.
                        engine::GameObject* o = rt.CreateObject("Spawned");
                        o->transform().SetPosition({-3.0f, 2.0f, 0.0f});
                        o->AddComponent<engine::BoxCollider>();
                        o->AddComponent<Rigidbody>();
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PhysicsContact, AContactThatBeginsAndEndsInsideOneStepStillReportsBoth) {
    // A bullet meets a light box and bounces off it in the sub-steps of one step.
    PhysicsScene s;
    s.StaticBox("Wall", {3.0f, 0.0f, 0.0f}, {0.2f, 6.0f, 1.0f});
    engine::GameObject* box = s.DynamicBox("Box", {1.8f, 0.0f, 0.0f}, {0.2f, 0.6f, 1.0f});
    box->GetComponent<Rigidbody>()->SetUseGravity(false);
    auto* boxLog = box->AddComponent<ReportLog>();
    engine::GameObject* shot = s.Ball("Shot", {-2.0f, 0.1f, 0.0f}, 0.1f);
    shot->GetComponent<engine::Collider>()->SetBounciness(1.0f);
    auto* rb = shot->GetComponent<Rigidbody>();
    rb->SetUseGravity(false);
    // At 80 m/s the shot moves 1.6 m per step, eight times the box's 0.2 m thickness, so checking
    // only the end positions of a step could miss the box.
    rb->SetCollisionDetection(engine::CollisionDetectionMode::Continuous);
    // Two steps take the shot from -2 to 1.2; during the third it meets the box, whose near face
    // is at 1.7.
    rb->SetVelocity({80.0f, 0.0f, 0.0f});
    auto* log = shot->AddComponent<ReportLog>();
    s.Steps(20);
    for (ReportLog* l : {log, boxLog}) {
        const auto& e = l->entries;
        // The entry right after the first enter has to be its exit, with no stay between. Both
        // iterators are checked against end() before they are read.
        auto enter = std::find_if(e.begin(), e.end(), [](const auto& x) { return x.kind == "enter"; });
        ASSERT_NE(enter, e.end());
        ASSERT_NE(enter + 1, e.end());
        EXPECT_EQ((enter + 1)->kind, "exit");
        EXPECT_EQ((enter + 1)->time, enter->time) << "both in the same step";
        EXPECT_GT(glm::length(enter->impulse), 0.0f) << "the bounce's impulse";
    }
    EXPECT_EQ(log->entries.front().other, "Box");
}
