/*
 * Checks when hinges join, hold and let go of bodies. Most tests hang boxes by their tops from the
 * world or from one another, step the scene, and judge the hinge by whether the pinned points stay
 * together or the body falls. Joining waits for a step after the hinge is added, while removal
 * takes effect at once, so the order of steps and checks matters. The scene's joint count shows
 * whether the underlying joints exist, apart from what the hinge says of itself.
 */
#include <gtest/gtest.h>

#include <functional>
#include <glm/glm.hpp>

#include "PhysicsScene.h"
#include "engine/core/Transform.h"
#include "engine/physics/HingeJoint.h"

using namespace physics_test;
using engine::HingeJoint;
using engine::Rigidbody;

namespace {
// A link of a chain: a box 0.2 wide and 1 long, hanging from its top.
engine::GameObject* Link(PhysicsScene& s, const std::string& name, glm::vec3 position) {
    // The position is the box's centre: a link at y = -0.5 has its top, local (0, 0.5), at world y
    // = 0.
    engine::GameObject* o = s.DynamicBox(name, position, {0.2f, 1.0f, 0.2f});
    return o;
}
// The anchor is in the local frame of o, and a null body pins it to the world. The matching point
// on the other side is not given here; it is worked out from the pose when the hinge joins.
HingeJoint* Hinge(engine::GameObject* o, Rigidbody* to, glm::vec3 anchor) {
    auto* h = o->AddComponent<HingeJoint>();
    h->SetAnchor(anchor);
    h->SetConnectedBody(to);
    return h;
}
}  // namespace

TEST(PhysicsHinge, KeepsTwoSwingingBodiesTogether) {
    PhysicsScene s;
    engine::GameObject* upper = Link(s, "Upper", {0.0f, -0.5f, 0.0f});
    engine::GameObject* lower = Link(s, "Lower", {0.0f, -1.5f, 0.0f});
    Hinge(upper, nullptr, {0.0f, 0.5f, 0.0f});  // pinned to the world at (0, 0)
    Hinge(lower, upper->GetComponent<Rigidbody>(), {0.0f, 0.5f, 0.0f});
    upper->GetComponent<Rigidbody>()->SetVelocity({6.0f, 0.0f, 0.0f});
    float swing = 0.0f;
    for (int i = 0; i < 100; ++i) {
        s.Steps(1);
        // The same material points are taken through each body's current pose. The first must stay
        // at the world's origin, the other two must coincide, however the links turn.
        const glm::vec3 pin = upper->transform().TransformPoint({0.0f, 0.5f, 0.0f});
        const glm::vec3 upperEnd = upper->transform().TransformPoint({0.0f, -0.5f, 0.0f});
        const glm::vec3 lowerTop = lower->transform().TransformPoint({0.0f, 0.5f, 0.0f});
        ASSERT_LT(glm::length(pin), 0.02f) << "step " << i;
        ASSERT_LT(glm::distance(upperEnd, lowerTop), 0.02f) << "step " << i;
        swing = std::max(swing, std::abs(lower->transform().position().x));
    }
    EXPECT_GT(swing, 0.5f) << "the chain did swing";
    // A hinge to the world counts as a joint too.
    EXPECT_EQ(s.world->jointCount(), 2);
}

struct RemovalCase {
    const char* name;
    std::function<void(engine::Runtime&, HingeJoint*)> remove;
};

class PhysicsHingeRemoval : public ::testing::TestWithParam<RemovalCase> {};

TEST_P(PhysicsHingeRemoval, LetsGoAtOnce) {
    PhysicsScene s;
    engine::GameObject* bob = Link(s, "Bob", {0.0f, -0.5f, 0.0f});
    HingeJoint* h = Hinge(bob, nullptr, {0.0f, 0.5f, 0.0f});
    // The bob starts straight below its pin, so it hangs without swinging and any speed after the
    // removal comes from gravity.
    s.Steps(20);
    ASSERT_TRUE(h->isJoined());
    ASSERT_NEAR(bob->GetComponent<Rigidbody>()->velocity().y, 0.0f, 1e-3f) << "hangs still";
    GetParam().remove(*s.rt, h);
    EXPECT_EQ(s.world->jointCount(), 0) << "the Box2D joint is gone before the next step";
    // One free step gives -9.81 * 0.02, about -0.196 m/s; a hinge still holding would keep it near
    // 0.
    s.Steps(1);
    EXPECT_NEAR(bob->GetComponent<Rigidbody>()->velocity().y, -9.81f * kDt, 1e-3f) << "falls freely";
}

INSTANTIATE_TEST_SUITE_P(
    PhysicsWays, PhysicsHingeRemoval,
    ::testing::Values(RemovalCase{"DestroyImmediate", [](engine::Runtime& rt, HingeJoint* h) { rt.DestroyImmediate(h); }},
                      RemovalCase{"Disable", [](engine::Runtime&, HingeJoint* h) { h->SetEnabled(false); }},
                      RemovalCase{"DeactivateObject",
                                  [](engine::Runtime&, HingeJoint* h) {
                                      // The body goes too; bring it back at once without its hinge.
                                      h->SetEnabled(false);
                                      // The hinge is disabled first because one left enabled would
                                      // join again once the body is back.
                                      h->gameObject().SetActive(false);
                                      h->gameObject().SetActive(true);
                                  }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PhysicsHinge, AddedAtRunTimeWorksFromTheNextStep) {
    PhysicsScene s;
    engine::GameObject* anchor = s.DynamicBox("Anchor", {0.0f, 0.5f, 0.0f}, glm::vec3(0.5f));
    anchor->GetComponent<Rigidbody>()->SetKinematic(true);
    s.Steps(3);
    // As a rope builder does it: a new node, its hinge added, then set up.
    engine::GameObject* bob = Link(s, "Bob", {0.0f, -0.5f, 0.0f});
    auto* h = bob->AddComponent<HingeJoint>();
    h->SetConnectedBody(anchor->GetComponent<Rigidbody>());
    h->SetAnchor({0.0f, 0.5f, 0.0f});
    // Adding only registers the hinge; it joins in the next step, so the setters above can come in
    // any order after AddComponent.
    EXPECT_FALSE(h->isJoined());
    s.Steps(1);
    EXPECT_TRUE(h->isJoined());
    // The bob's top is at world y = -0.5 + 0.5 = 0, and the anchor body's centre is at 0.5, which
    // gives 0 - 0.5 = -0.5.
    const glm::vec3 connected = h->connectedAnchor();
    EXPECT_NEAR(connected.x, 0.0f, 1e-5f);
    EXPECT_NEAR(connected.y, -0.5f, 1e-5f) << "computed from the anchor, in the anchor body's frame";
    s.Steps(30);
    EXPECT_NEAR(bob->transform().position().y, -0.5f, 0.01f);
}

TEST(PhysicsHinge, EitherBodyGoingFirstIsSafe) {
    PhysicsScene s;
    engine::GameObject* a = Link(s, "A", {0.0f, -0.5f, 0.0f});
    engine::GameObject* b = Link(s, "B", {0.0f, -1.5f, 0.0f});
    engine::GameObject* c = Link(s, "C", {0.0f, -2.5f, 0.0f});
    Hinge(a, nullptr, {0.0f, 0.5f, 0.0f});
    HingeJoint* hb = Hinge(b, a->GetComponent<Rigidbody>(), {0.0f, 0.5f, 0.0f});
    HingeJoint* hc = Hinge(c, b->GetComponent<Rigidbody>(), {0.0f, 0.5f, 0.0f});
    s.Steps(5);
    ASSERT_EQ(s.world->jointCount(), 3);
    // Two joints go at once: a's own hinge to the world and b's hinge to a. Only the one between b
    // and c remains.
    s.rt->DestroyImmediate(a->GetComponent<Rigidbody>());  // b's connected body goes
    EXPECT_FALSE(hb->isJoined());
    EXPECT_EQ(s.world->jointCount(), 1);
    // hc is destroyed along with c and must not be read after this.
    s.rt->DestroyImmediate(c);  // the own body of the last hinge goes, with its object
    EXPECT_EQ(s.world->jointCount(), 0);
    // A null connected body means the world, but a destroyed one must not be taken for that, or b
    // would hang in place. Five steps are 0.1 s of fall, only about 0.05 m, so the bound below is
    // tight.
    s.Steps(5);
    EXPECT_FALSE(hb->isJoined()) << "a destroyed connected body leaves the hinge joining nothing";
    EXPECT_LT(b->transform().position().y, -1.55f) << "b falls";
    s.rt->DestroyImmediate(b);
    (void)hc;
}

TEST(PhysicsHinge, ComesBackWhenItsBodyComesBack) {
    PhysicsScene s;
    engine::GameObject* bob = Link(s, "Bob", {0.0f, -0.5f, 0.0f});
    HingeJoint* h = Hinge(bob, nullptr, {0.0f, 0.5f, 0.0f});
    s.Steps(2);
    auto* rb = bob->GetComponent<Rigidbody>();
    rb->SetEnabled(false);
    EXPECT_FALSE(h->isJoined());
    rb->SetEnabled(true);
    // A free bob would drop about 1.8 m in these 0.6 s, so holding its height shows that the hinge
    // took hold again.
    s.Steps(30);
    EXPECT_TRUE(h->isJoined());
    EXPECT_NEAR(bob->transform().position().y, -0.5f, 0.01f);
}

TEST(PhysicsHinge, LimitsHoldTheAngleAndTheMotorTurns) {
    PhysicsScene s;
    engine::GameObject* limited = Link(s, "Limited", {0.5f, 0.0f, 0.0f});
    // Turning by 90 degrees takes the local top (0, 0.5) to (-0.5, 0), so with the centre at x =
    // 0.5 the pin is at the origin.
    limited->transform().SetEulerAngles({0.0f, 0.0f, 90.0f});  // sticking out sideways, to fall
    HingeJoint* h = Hinge(limited, nullptr, {0.0f, 0.5f, 0.0f});
    h->SetUseLimits(true);
    // The angle counts from the pose at joining, not from hanging straight down. The box falls
    // clockwise, which is negative, so it meets -20 and never nears 15.
    h->SetLimits({-20.0f, 15.0f});
    engine::GameObject* spinner = Link(s, "Spinner", {5.0f, 0.0f, 0.0f});
    spinner->GetComponent<Rigidbody>()->SetUseGravity(false);
    // Pinned at its centre and without gravity, so no load works against the motor: 90 degrees a
    // second for 50 steps, or 1 s, gives an angle of 90.
    HingeJoint* m = Hinge(spinner, nullptr, {0.0f, 0.0f, 0.0f});
    m->SetUseMotor(true);
    m->SetMotor({90.0f, 1000.0f});
    s.Steps(50);
    EXPECT_GE(h->angle(), -20.5f);
    EXPECT_LE(h->angle(), 15.5f);
    EXPECT_NEAR(h->angle(), -20.0f, 1.0f) << "gravity swings it down against its limit";
    EXPECT_NEAR(m->velocity(), 90.0f, 1.0f);
    EXPECT_NEAR(m->angle(), 90.0f, 3.0f);
}
