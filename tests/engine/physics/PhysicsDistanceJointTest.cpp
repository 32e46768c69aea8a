/*
 * Checks that spring and distance joints hold their lengths, and that collision groups let bodies
 * pass through each other. The joint tests build balls in a PhysicsScene, set up a joint before
 * stepping and then compare distances between centres with the length asked for. Gravity is
 * switched off where a spring alone should act and left on where a rod or rope must bear weight.
 * The template test also changes the asset root and cache, which are shared by the whole process,
 * and puts them back at the end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/glm.hpp>

#include "PhysicsScene.h"
#include "ReportLog.h"
#include "engine/core/Assets.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics/DistanceJoint.h"
#include "engine/physics/SpringJoint.h"
#include "support/TempDir.h"

using namespace physics_test;
using engine::DistanceJoint;
using engine::Rigidbody;
using engine::SpringJoint;

namespace {
// Measures from centre to centre, which equals the joint's length here because the joints keep
// their default anchors.
float Gap(engine::GameObject* a, engine::GameObject* b) {
    return glm::distance(a->transform().position(), b->transform().position());
}
// Adds a spring to o and sets it up fully before any step runs. A null body ties it to the world.
// With the automatic connected anchor off, the other end stays at its default, the body's centre
// or the world's origin, instead of being derived from the starting pose.
SpringJoint* Spring(engine::GameObject* o, Rigidbody* to, float distance, float hertz, float ratio) {
    auto* j = o->AddComponent<SpringJoint>();
    j->SetConnectedBody(to);
    j->SetAutoConfigureConnectedAnchor(false);
    j->SetDistance(distance);
    j->SetFrequency(hertz);
    j->SetDampingRatio(ratio);
    return j;
}
}  // namespace

// ------------------------------------------------------------------ spring

namespace {
struct SpringCase {
    const char* name;
    float start;  // distance apart at the start
    float massA, massB;
};
// GoogleTest finds this by argument-dependent lookup, so it must share the struct's namespace.
// Failures then show the case's name instead of its raw bytes.
void PrintTo(const SpringCase& c, std::ostream* os) { *os << c.name; }

class PhysicsSpringRest : public ::testing::TestWithParam<SpringCase> {};
}  // namespace

TEST_P(PhysicsSpringRest, PullsOrPushesTwoBodiesToItsRestLength) {
    const SpringCase& c = GetParam();
    PhysicsScene s;
    s.world->SetGravity({0.0f, 0.0f});
    engine::GameObject* a = s.Ball("A", {0.0f, 0.0f, 0.0f}, 0.2f);
    engine::GameObject* b = s.Ball("B", {c.start, 0.0f, 0.0f}, 0.2f);
    a->GetComponent<Rigidbody>()->SetMass(c.massA);
    b->GetComponent<Rigidbody>()->SetMass(c.massB);
    SpringJoint* j = Spring(b, a->GetComponent<Rigidbody>(), 1.5f, 2.0f, 0.7f);
    // A starts at x = 0, so its term vanishes. For HeavyAndLight the centre is 0.5 * 3 / 20.5,
    // about 0.073: the light ball does nearly all the moving.
    const float centre = (c.massA * 0.0f + c.massB * c.start) / (c.massA + c.massB);
    // 3 s is six periods at 2 Hz, enough for a damping ratio of 0.7 to bring the pair to rest.
    s.Steps(150);
    ASSERT_TRUE(j->isJoined());
    EXPECT_EQ(s.world->jointCount(), 1);
    EXPECT_NEAR(Gap(a, b), 1.5f, 0.01f);
    EXPECT_NEAR(j->currentLength(), Gap(a, b), 1e-4f);
    EXPECT_LT(glm::length(b->GetComponent<Rigidbody>()->velocity()), 0.01f) << "damped to rest";
    const float now = (c.massA * a->transform().position().x + c.massB * b->transform().position().x) /
                      (c.massA + c.massB);
    EXPECT_NEAR(now, centre, 1e-3f) << "a spring between the two: their centre of mass stays";
}

INSTANTIATE_TEST_SUITE_P(PhysicsSpring, PhysicsSpringRest,
                         ::testing::Values(SpringCase{"Stretched", 3.0f, 1.0f, 1.0f},
                                           SpringCase{"Compressed", 0.6f, 1.0f, 1.0f},
                                           SpringCase{"HeavyAndLight", 3.0f, 20.0f, 0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

// The parameter is the mass of the bob. The same frequency for each value means the stiffness has
// to grow with the mass.
class PhysicsSpringFrequency : public ::testing::TestWithParam<float> {};

TEST_P(PhysicsSpringFrequency, SwingsAtItsFrequencyWhateverTheMass) {
    PhysicsScene s;
    s.world->SetGravity({0.0f, 0.0f});
    // Held by the world at the origin, let go 0.5 m beyond its rest length of 1 m.
    engine::GameObject* bob = s.Ball("Bob", {1.5f, 0.0f, 0.0f}, 0.1f);
    bob->GetComponent<Rigidbody>()->SetMass(GetParam());
    Spring(bob, nullptr, 1.0f, 2.0f, 0.0f);  // 2 Hz, undamped: shortest after half a period, 0.25 s
    // Starts above any length the bob can have, so the first step already replaces it. The bob
    // moves along x from the origin, so x is the spring's length.
    float shortest = 10.0f;
    int shortestStep = -1;
    // 20 steps are 0.4 s, which takes in the turning point at 0.25 s but ends before the full
    // period of 0.5 s.
    for (int i = 1; i <= 20; ++i) {
        s.Steps(1);
        const float x = bob->transform().position().x;
        if (x < shortest) {
            shortest = x;
            shortestStep = i;
        }
    }
    // 0.25 s is 12.5 steps, so the shortest length shows at step 12 or 13, that is 0.24 or 0.26 s.
    // The tolerance admits these two and rejects 11 and 14.
    EXPECT_NEAR(shortestStep * kDt, 0.25f, 0.021f);
    // An ideal swing would reach 1 - 0.5 = 0.5 m; the bound leaves room for energy lost in the
    // solver.
    EXPECT_LT(shortest, 0.8f) << "undamped, it swings well through its rest length to the other side";
}

// The cases are named by index because a mass such as 0.1 has a dot, which a test name may not
// contain.
INSTANTIATE_TEST_SUITE_P(PhysicsSpring, PhysicsSpringFrequency, ::testing::Values(0.1f, 1.0f, 50.0f),
                         [](const auto& info) { return "Mass" + std::to_string(info.index); });

TEST(PhysicsSpring, ZeroFrequencyIsARigidRodAndMaxLengthStopsTheStretch) {
    PhysicsScene s;
    engine::GameObject* rod = s.Ball("Rod", {1.0f, 0.0f, 0.0f}, 0.1f);
    Spring(rod, nullptr, 1.0f, 0.0f, 0.0f);
    engine::GameObject* soft = s.Ball("Soft", {5.0f, -1.0f, 0.0f}, 0.1f);
    // At 0.3 Hz gravity alone would stretch it by 9.81 / (2 * pi * 0.3)^2, about 2.8 m, so the
    // limit, only 0.6 m past the rest length, must take the load.
    SpringJoint* limited = Spring(soft, nullptr, 1.0f, 0.3f, 0.1f);  // far too weak to hold it up
    // With no connected body this is a point in the world, 1 m above the ball, so the spring
    // starts at its rest length.
    limited->SetConnectedAnchor({5.0f, 0.0f, 0.0f});
    limited->SetMaxLength(1.6f);
    float longest = 0.0f;
    for (int i = 0; i < 150; ++i) {
        s.Steps(1);
        ASSERT_NEAR(glm::length(rod->transform().position()), 1.0f, 0.01f) << "step " << i;
        longest = std::max(longest, limited->currentLength());
    }
    // This reads a single moment. A 1 m pendulum let go level takes about 2.4 s for a full swing,
    // so at 3 s it is near the bottom again; another step count may catch it high up.
    EXPECT_LT(rod->transform().position().y, -0.5f) << "the rod swung down as a pendulum";
    EXPECT_LT(longest, 1.6f + 0.01f);
    EXPECT_GT(longest, 1.6f - 0.01f) << "gravity pulled it out to its limit";
}

TEST(PhysicsSpring, KeepsItsStrengthWhenItsBodiesTurnDynamic) {
    PhysicsScene s;
    s.world->SetGravity({0.0f, 0.0f});
    engine::GameObject* a = s.Ball("A", {0.0f, 0.0f, 0.0f}, 0.2f);
    engine::GameObject* b = s.Ball("B", {3.0f, 0.0f, 0.0f}, 0.2f);
    // Made while both are kinematic (no mass to tune to), then both let go.
    a->GetComponent<Rigidbody>()->SetKinematic(true);
    b->GetComponent<Rigidbody>()->SetKinematic(true);
    Spring(b, a->GetComponent<Rigidbody>(), 1.0f, 2.0f, 0.7f);
    // The joint is made in these steps. Kinematic bodies are not moved by it, so the gap stays at
    // 3.
    s.Steps(5);
    EXPECT_FLOAT_EQ(Gap(a, b), 3.0f);
    // The stiffness for 2 Hz depends on the masses, which only count from here on, so the joint
    // has to be tuned anew for the gap to close.
    a->GetComponent<Rigidbody>()->SetKinematic(false);
    b->GetComponent<Rigidbody>()->SetKinematic(false);
    s.Steps(150);
    EXPECT_NEAR(Gap(a, b), 1.0f, 0.01f);
}

// ------------------------------------------------------------------ distance

namespace {
struct RopeCase {
    const char* name;
    glm::vec3 velocity;  // of the bob at the start
};
void PrintTo(const RopeCase& c, std::ostream* os) { *os << c.name; }

class PhysicsDistanceRope : public ::testing::TestWithParam<RopeCase> {};
}  // namespace

TEST_P(PhysicsDistanceRope, NeverLetsTheBodiesGoFurtherThanMaxLength) {
    PhysicsScene s;
    engine::GameObject* anchor = s.Ball("Anchor", {0.0f, 0.0f, 0.0f}, 0.2f);
    anchor->GetComponent<Rigidbody>()->SetKinematic(true);
    engine::GameObject* bob = s.Ball("Bob", {0.0f, -1.0f, 0.0f}, 0.2f);
    auto* rope = bob->AddComponent<DistanceJoint>();
    rope->SetConnectedBody(anchor->GetComponent<Rigidbody>());
    rope->SetAutoConfigureConnectedAnchor(false);
    // The bob starts 1 m from the anchor, so there is 1 m of slack before the rope may act.
    rope->SetMaxLength(2.0f);
    bob->GetComponent<Rigidbody>()->SetVelocity(GetParam().velocity);
    // No case uses up the slack in one step: even at 25 m/s the bob moves about 0.5 m, to a gap of
    // 1.5. Its velocity should change by gravity alone, 9.81 * 0.02 = 0.196.
    s.Steps(1);
    EXPECT_NEAR(bob->GetComponent<Rigidbody>()->velocity().y, GetParam().velocity.y - 9.81f * kDt, 1e-3f)
        << "slack: the bob falls freely";
    float longest = 0.0f;
    for (int i = 0; i < 250; ++i) {
        s.Steps(1);
        const float gap = Gap(anchor, bob);
        ASSERT_LT(gap, 2.0f + 0.01f) << "step " << i;
        longest = std::max(longest, gap);
    }
    // Without this a rope that held the bob too short would pass the upper bound in the loop.
    EXPECT_GT(longest, 1.99f) << "taut at its length";
    EXPECT_LT(bob->transform().position().y, -1.5f) << "hangs below the anchor";
}

INSTANTIATE_TEST_SUITE_P(PhysicsDistance, PhysicsDistanceRope,
                         ::testing::Values(RopeCase{"Dropped", {0.0f, 0.0f, 0.0f}}, RopeCase{"ThrownDown", {0.0f, -25.0f, 0.0f}},
                                           RopeCase{"ThrownSideways", {12.0f, 3.0f, 0.0f}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PhysicsDistance, MadeFromATemplateWithAMeasuredLength) {
    TempDir dir;
    // The bulb names its connected body by the sibling's name and gives no length, so 1.5 has to
    // be measured from the two positions.
    dir.Write("templates/lamp.json", R"({
        "name": "Lamp",
        "children": [
            {"name": "Hook", "position": [0, 0, 0],
             "components": [{"type": "Rigidbody", "isKinematic": true}, {"type": "CircleCollider", "radius": 0.1}]},
            {"name": "Bulb", "position": [1.5, 0, 0],
             "components": [{"type": "Rigidbody"}, {"type": "CircleCollider", "radius": 0.2},
                            {"type": "DistanceJoint", "connectedBody": "Hook", "autoConfigureMaxLength": true,
                             "autoConfigureConnectedAnchor": false}]}
        ]})");
    engine::Assets::SetRoot(dir.path());
    // Templates cached under the former root must not answer for this one.
    engine::Assets::ClearCache();
    {
        // The inner scope ends the scene before the cache is cleared and the root changes back.
        PhysicsScene s;
        engine::GameObject* lamp = engine::Assets::LoadTemplate("lamp")->Instantiate(*s.rt);
        engine::GameObject* hook = &lamp->transform().Find("Hook")->gameObject();
        engine::GameObject* bulb = &lamp->transform().Find("Bulb")->gameObject();
        s.Steps(100);
        EXPECT_NEAR(bulb->GetComponent<DistanceJoint>()->maxLength(), 1.5f, 1e-5f);
        EXPECT_NEAR(Gap(hook, bulb), 1.5f, 0.01f);
        EXPECT_LT(bulb->transform().position().y, -1.0f) << "swung down on its cord";
        EXPECT_TRUE(s.Messages(engine::LogLevel::Error).empty());
    }
    engine::Assets::ClearCache();
    // Later tests in the process load from this root. The checks above are EXPECTs, which do not
    // leave the function when they fail, so this line is still reached.
    engine::Assets::SetRoot(HEADWAY_ASSETS_DIR);
}

// ------------------------------------------------------------------ collision groups

namespace {
// Two bodies pass through each other only when both have the same group and it is not 0; 0 and 0
// still collide.
struct GroupCase {
    const char* name;
    int lower, upper;
    bool passesThrough;
};
void PrintTo(const GroupCase& c, std::ostream* os) { *os << c.name; }

class PhysicsCollisionGroup : public ::testing::TestWithParam<GroupCase> {};
}  // namespace

TEST_P(PhysicsCollisionGroup, BodiesOfOneGroupPassThroughEachOther) {
    const GroupCase& c = GetParam();
    PhysicsScene s;
    s.StaticBox("Floor", {0.0f, -0.5f, 0.0f}, {10.0f, 1.0f, 1.0f});
    engine::GameObject* lower = s.Ball("Lower", {0.0f, 0.5f, 0.0f});
    engine::GameObject* upper = s.Ball("Upper", {0.0f, 3.0f, 0.0f});
    lower->GetComponent<Rigidbody>()->SetCollisionGroup(c.lower);
    upper->GetComponent<Rigidbody>()->SetCollisionGroup(c.upper);
    auto* log = upper->AddComponent<ReportLog>();
    s.Steps(100);
    // Centres are stacked at x = 0, so the upper ball does not roll off. It rests at 0.5 + 2 * 0.5
    // = 1.5 on the other ball, or at 0.5 on the floor.
    const float y = upper->transform().position().y;
    if (c.passesThrough) {
        EXPECT_NEAR(y, 0.5f, 0.02f) << "rests on the floor, inside the other ball";
        EXPECT_EQ(log->Count("enter"), 1) << "the floor only";
    } else {
        EXPECT_NEAR(y, 1.5f, 0.05f) << "rests on the other ball";
    }
    EXPECT_NEAR(lower->transform().position().y, 0.5f, 0.02f) << "the floor holds either way";
}

INSTANTIATE_TEST_SUITE_P(PhysicsGroups, PhysicsCollisionGroup,
                         ::testing::Values(GroupCase{"NoGroups", 0, 0, false}, GroupCase{"SameGroup", 3, 3, true},
                                           GroupCase{"OtherGroups", 3, 4, false}, GroupCase{"OneInAGroup", 3, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PhysicsCollisionGroup, JoiningAGroupEndsATouchAtTheNextStep) {
    PhysicsScene s;
    s.StaticBox("Floor", {0.0f, -0.5f, 0.0f}, {10.0f, 1.0f, 1.0f});
    engine::GameObject* lower = s.Ball("Lower", {0.0f, 0.5f, 0.0f});
    engine::GameObject* upper = s.Ball("Upper", {0.0f, 1.5f, 0.0f});
    auto* log = upper->AddComponent<ReportLog>();
    // Lets the touch become an established contact, so that there is something to end.
    s.Steps(20);
    ASSERT_NEAR(upper->transform().position().y, 1.5f, 0.05f);
    const int group = Rigidbody::NewCollisionGroup();
    EXPECT_NE(group, 0);
    EXPECT_NE(Rigidbody::NewCollisionGroup(), group);
    lower->GetComponent<Rigidbody>()->SetCollisionGroup(group);
    upper->GetComponent<Rigidbody>()->SetCollisionGroup(group);
    // The balls are still as close as before, so this exit can come only from the new groups and
    // not from the bodies parting.
    s.Steps(1);
    ASSERT_FALSE(log->entries.empty());
    EXPECT_EQ(log->entries.back().kind, "exit");
    EXPECT_EQ(log->entries.back().other, "Lower");
    s.Steps(60);
    EXPECT_NEAR(upper->transform().position().y, 0.5f, 0.02f) << "fell through onto the floor";
}
