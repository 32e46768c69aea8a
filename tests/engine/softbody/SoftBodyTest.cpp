/*
 * Drives a soft body, a centre with a ring of sub-bodies on springs, through frames of a small
 * physics scene and checks the result. The ring appears at Start, not when the component is added,
 * so the tests configure the ball first and then run a frame or a step before reading
 * referencePoints(). From there they compare the built parts, or sample positions and velocities
 * while the world steps. Scenes are local to a test or a loop pass, but the asset root and
 * template cache are shared by the process, so the template test puts them back.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "SoftBall.h"
#include "engine/core/Assets.h"
#include "engine/core/Template.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/SpringJoint.h"
#include "support/TempDir.h"

using namespace softbody_test;
using engine::Rigidbody;
using engine::SoftBody;

TEST(SoftBody, BuildsItsRingAtStart) {
    PhysicsScene s;
    SoftBody* soft = SoftBall(s, {2.0f, 3.0f, 0.5f});
    // Layer, tag and scale are set before Start because the ring takes them over when it is built.
    soft->gameObject().SetLayer(5);
    soft->gameObject().SetTag("Player");
    soft->gameObject().transform().SetLocalScale(glm::vec3(2.0f));
    EXPECT_FALSE(soft->isBuilt());
    EXPECT_TRUE(soft->referencePoints().empty());
    // Without a step, gravity and springs have moved nothing, so placements can be compared to
    // within 1e-5.
    s.rt->Frame(0.0);  // Start, no step
    ASSERT_TRUE(soft->isBuilt());
    const auto& ring = soft->referencePoints();
    ASSERT_EQ(ring.size(), 12u);
    EXPECT_EQ(s.rt->objectCount(), 13u);
    for (size_t i = 0; i < ring.size(); ++i) {
        engine::GameObject* o = ring[i].object.get();
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->name(), "SubBody" + std::to_string(i));
        EXPECT_EQ(o->transform().parent(), &soft->transform());
        EXPECT_EQ(o->layer(), 5);
        EXPECT_EQ(o->tag(), "Player");
        EXPECT_EQ(ring[i].body.get(), o->GetComponent<Rigidbody>());
        EXPECT_NEAR(ring[i].body->mass(), 0.1f, 1e-6f) << "a tenth of the centre's mass";
        EXPECT_EQ(ring[i].body->collisionGroup(), soft->gameObject().GetComponent<Rigidbody>()->collisionGroup());
        // In ring order, counter-clockwise from local +x, scaled with the object.
        const float a = 6.2831853f * static_cast<float>(i) / 12.0f;
        const glm::vec3 world = o->transform().position();
        // Sub-body 3 has a = 90 degrees, so it stands at x = 2 and y = 3 + 2 * kRing; the factor 2
        // is the object's scale.
        EXPECT_NEAR(world.x, 2.0f + 2.0f * kRing * std::cos(a), 1e-5f) << i;
        EXPECT_NEAR(world.y, 3.0f + 2.0f * kRing * std::sin(a), 1e-5f) << i;
        EXPECT_FLOAT_EQ(world.z, 0.5f);
        // A spoke to the centre and a spring to the next sub-body, at their rest lengths.
        auto springs = o->GetComponents<engine::SpringJoint>();
        ASSERT_EQ(springs.size(), 2u);
        EXPECT_EQ(springs[0]->connectedBody(), soft->gameObject().GetComponent<Rigidbody>());
        EXPECT_NEAR(springs[0]->distance(), 2.0f * kRing, 1e-5f);
        // The modulo closes the ring: sub-body 11 is tied to (11 + 1) % 12 = 0.
        EXPECT_EQ(springs[1]->connectedBody(), ring[(i + 1) % 12].body.get());
        // Neighbours stand 30 degrees apart on a circle of radius 2 * kRing, so the chord is twice
        // that radius times the sine of half the angle, pi / 12.
        EXPECT_NEAR(springs[1]->distance(), 2.0f * 2.0f * kRing * std::sin(3.14159265f / 12.0f), 1e-5f);
    }
    // Groups that were all 0 would also pass the equality in the loop, so this rules that out.
    EXPECT_NE(soft->gameObject().GetComponent<Rigidbody>()->collisionGroup(), 0);
    s.Steps(1);
    // Two springs for each of the 12 sub-bodies; the centre is the 13th body.
    EXPECT_EQ(s.world->jointCount(), 24);
    EXPECT_EQ(s.world->bodyCount(), 13);
}

TEST(SoftBody, DroppedOnABoxItSquashesThenRestsRoundOnTop) {
    PhysicsScene s;
    Floor(s);
    SoftBody* soft = SoftBall(s, {0.0f, 3.0f, 0.0f});
    auto* centre = soft->gameObject().GetComponent<Rigidbody>();
    s.Steps(1);
    ASSERT_EQ(soft->referencePoints().size(), 12u);
    // Running extremes, sampled after each step because the deepest squash is brief. The ball
    // starts round, with a ratio of 1, and well below 10.
    float squash = 0.0f, flattest = 1.0f, lowest = 10.0f;
    for (int i = 0; i < 500; ++i) {
        s.Steps(1);
        squash = std::max(squash, SpokeStrain(*soft));
        flattest = std::min(flattest, HeightOverWidth(*soft));
        for (const auto& p : soft->referencePoints())
            lowest = std::min(lowest, p.object->transform().position().y - kSubRadius);
        // ASSERT ends the test at the first step that fails, so the message names the moment the
        // centre got too low.
        ASSERT_GT(centre->transform().position().y, 0.25f) << "step " << i << ": the centre stays off the floor";
    }
    EXPECT_GT(squash, 0.15f) << "the spokes give on landing";
    EXPECT_LT(flattest, 0.9f) << "the ring flattens on landing";
    EXPECT_GT(lowest, -0.02f) << "no sub-body sinks into the floor";
    // At rest on top (after some rocking on its flattened underside), round again.
    EXPECT_LT(glm::length(centre->velocity()), 0.03f);
    EXPECT_LT(SpokeStrain(*soft), 0.05f);
    EXPECT_NEAR(HeightOverWidth(*soft), 1.0f, 0.05f);
    // With the floor's top at 0, the lowest sub-body's centre is kSubRadius up and the ball's
    // centre a further kRing above it.
    EXPECT_NEAR(centre->transform().position().y, kRing + kSubRadius, 0.05f) << "sitting on its ring";
    EXPECT_NEAR(centre->transform().position().x, 0.0f, 0.3f) << "a straight drop stays about where it fell";
}

TEST(SoftBody, TheSameDropTwiceMovesTheSame) {
    std::vector<glm::vec3> runs[2];
    // A fresh scene for each run, so the two share no bodies or contacts.
    for (auto& run : runs) {
        PhysicsScene s;
        Floor(s);
        SoftBody* soft = SoftBall(s, {0.3f, 2.0f, 0.0f});
        s.Steps(1);
        Push(*soft, {2.0f, 0.0f, 0.0f});
        s.Steps(120);
        run.push_back(soft->transform().position());
        for (const auto& p : soft->referencePoints()) run.push_back(p.object->transform().position());
    }
    ASSERT_EQ(runs[0].size(), 13u);
    // Compared without a tolerance: the same inputs must give the same floats.
    EXPECT_EQ(runs[0], runs[1]);
    // Two balls that never moved would also match; from a start at x = 0.3, this shows that the
    // push took effect.
    EXPECT_GT(runs[0][0].x, 1.0f) << "it rolled on";
}

// ------------------------------------------------------------------ kinematic

namespace {
// One row of the table below: the calls to replay on a falling ball and the state expected after
// the last of them.
struct KinematicCase {
    const char* name;
    std::vector<std::pair<bool, bool>> calls;  // SetKinematic(kinematic, centralOnly), in order
    bool centreKinematic, ringKinematic;
};
// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// KinematicCase; failures then show the case name instead of raw bytes.
void PrintTo(const KinematicCase& c, std::ostream* os) { *os << c.name; }

class SoftBodyKinematic : public ::testing::TestWithParam<KinematicCase> {};
}  // namespace

TEST_P(SoftBodyKinematic, HoldsWhatItIsToldToHold) {
    const KinematicCase& c = GetParam();
    PhysicsScene s;
    SoftBody* soft = SoftBall(s, {0.0f, 5.0f, 0.0f});
    auto* centre = soft->gameObject().GetComponent<Rigidbody>();
    // The steps build the ring before the modes are set, and bodies already in motion make holding
    // them a real change.
    s.Steps(10);  // falling
    for (const auto& [kinematic, centralOnly] : c.calls) soft->SetKinematic(kinematic, centralOnly);
    EXPECT_EQ(soft->IsCentralKinematic(), c.centreKinematic);
    EXPECT_EQ(centre->isKinematic(), c.centreKinematic);
    for (const auto& p : soft->referencePoints()) EXPECT_EQ(p.body->isKinematic(), c.ringKinematic);

    // A sideways kick for every body: held ones ignore it.
    centre->AddForce({3.0f, 0.0f, 0.0f}, engine::ForceMode::VelocityChange);
    for (const auto& p : soft->referencePoints()) p.body->AddForce({3.0f, 0.0f, 0.0f}, engine::ForceMode::VelocityChange);
    const glm::vec3 centreBefore = centre->transform().position();
    std::vector<glm::vec3> ringBefore;
    for (const auto& p : soft->referencePoints()) ringBefore.push_back(p.object->transform().position());
    float ringMovedMost = 0.0f;  // the furthest any sub-body got from where it was, at any step
    // The largest excursion is tracked at each step, since a swinging sub-body may be back near
    // its start when the loop ends.
    for (int step = 0; step < 30; ++step) {
        s.Steps(1);
        for (size_t i = 0; i < ringBefore.size(); ++i)
            ringMovedMost = std::max(
                ringMovedMost, glm::distance(soft->referencePoints()[i].object->transform().position(), ringBefore[i]));
    }
    const float centreMoved = glm::distance(centre->transform().position(), centreBefore);
    float ringMoved = 1e9f;  // the least any sub-body moved in all
    for (size_t i = 0; i < ringBefore.size(); ++i)
        ringMoved = std::min(ringMoved,
                             glm::distance(soft->referencePoints()[i].object->transform().position(), ringBefore[i]));
    if (c.centreKinematic) {
        EXPECT_EQ(centreMoved, 0.0f) << "the centre is held";
    } else {
        // Thirty steps of 0.02 s are 0.6 s, in which a fall from rest alone covers about 9.81 *
        // 0.36 / 2 = 1.77.
        EXPECT_GT(centreMoved, 1.0f) << "the centre falls";
    }
    if (c.ringKinematic) {
        EXPECT_EQ(ringMovedMost, 0.0f) << "the ring is held";
    } else if (c.centreKinematic) {
        EXPECT_GT(ringMovedMost, 0.02f) << "the ring still swings round the held centre";
        EXPECT_LT(ringMovedMost, 0.5f) << "but stays on its springs";
    } else {
        EXPECT_GT(ringMoved, 1.0f) << "the ring falls with the centre";
    }
}

// Each row gives the name, the calls, then the expected centre and ring state. In the last two,
// everything is held first: holding the centre alone then lets go of the ring, and releasing with
// centralOnly set still frees the ring too. The lambda puts the names into the test ids, so they
// must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    SoftBodyModes, SoftBodyKinematic,
    ::testing::Values(KinematicCase{"CentreOnly", {{true, true}}, true, false},
                      KinematicCase{"Everything", {{true, false}}, true, true},
                      KinematicCase{"AllDynamicAgain", {{true, false}, {false, false}}, false, false},
                      KinematicCase{"CentreOnlyAfterEverything", {{true, false}, {true, true}}, true, false},
                      KinematicCase{"ReleasingTheCentreFreesTheRing", {{true, false}, {false, true}}, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SoftBody, SetPositionMovesTheWholeBallThereAtRest) {
    PhysicsScene s;
    SoftBody* soft = SoftBall(s, {0.0f, 10.0f, 0.0f});
    auto* centre = soft->gameObject().GetComponent<Rigidbody>();
    s.Steps(1);
    // The spin upsets the ring, so the move has sub-body speeds and offsets to clear as well as
    // the fall.
    centre->SetAngularVelocity(200.0f);
    s.Steps(40);  // falling fast and squirming
    // A ball that was barely moving would pass the checks below without SetPosition stopping
    // anything.
    ASSERT_LT(centre->velocity().y, -5.0f);
    soft->SetPosition({6.0f, 4.0f, 0.0f});
    s.Steps(1);
    // One step from rest: only gravity's dt worth of speed anywhere.
    const glm::vec3 fall(0.0f, -9.81f * kDt, 0.0f);
    // One step adds 9.81 * 0.02 = 0.196 downwards; speed kept from before the move would show up
    // on top.
    EXPECT_LT(glm::distance(centre->velocity(), fall), 1e-3f);
    EXPECT_NEAR(centre->angularVelocity(), 0.0f, 1e-3f);
    // The step also lowers the ball by about 0.196 * 0.02 = 0.004, which the 0.01 leaves room for.
    EXPECT_LT(glm::distance(centre->transform().position(), glm::vec3(6.0f, 4.0f, 0.0f)), 0.01f);
    for (const auto& p : soft->referencePoints()) {
        EXPECT_LT(glm::distance(p.body->velocity(), fall), 1e-3f) << p.object->name();
        EXPECT_NEAR(p.body->angularVelocity(), 0.0f, 1e-3f);
        // Sub-bodies are children of the centre, so their local positions compare directly with
        // the rest places wherever the ball is.
        EXPECT_LT(glm::distance(p.object->transform().localPosition(), p.restPosition), 0.01f) << "round, at rest";
    }
}

TEST(SoftBody, MadeFromATemplateWithAKinematicCentre) {
    TempDir dir;
    dir.Write("templates/jelly.json", R"({
        "name": "Jelly", "layer": 3, "tag": "Jelly",
        "components": [
            {"type": "Rigidbody", "mass": 2},
            {"type": "CircleCollider", "radius": 0.3, "friction": 0.9},
            {"type": "SoftBody", "subBodyCount": 8, "radius": 0.6, "subBodyRadius": 0.15,
             "subBodyMassFraction": 0.25, "stiffness": 12, "damping": 0.8, "ringStiffness": 9,
             "ringDamping": 0.3, "kinematicCentre": true}
        ]})");
    engine::Assets::SetRoot(dir.path());
    // Keeps a template loaded under the old root from being used here.
    engine::Assets::ClearCache();
    {
        // The enclosing braces destroy the scene before the cache is cleared and the root put
        // back.
        PhysicsScene s;
        // The template names its components by string, so they are registered before it is
        // instantiated.
        RegisterOnce();
        engine::GameObject* jelly = engine::Assets::LoadTemplate("jelly")->Instantiate(*s.rt);
        jelly->transform().SetPosition({0.0f, 4.0f, 0.0f});
        auto* soft = jelly->GetComponent<SoftBody>();
        ASSERT_NE(soft, nullptr);
        s.Steps(30);
        EXPECT_TRUE(soft->IsCentralKinematic());
        // Compared exactly after 30 steps, in which a free body would have fallen about 1.8.
        EXPECT_EQ(jelly->transform().position(), glm::vec3(0.0f, 4.0f, 0.0f)) << "held from the start";
        const auto& ring = soft->referencePoints();
        ASSERT_EQ(ring.size(), 8u);
        EXPECT_EQ(s.world->jointCount(), 16);
        for (const auto& p : ring) {
            EXPECT_FALSE(p.body->isKinematic());
            EXPECT_NEAR(p.body->mass(), 0.5f, 1e-6f);
            EXPECT_EQ(p.object->layer(), 3);
            EXPECT_EQ(p.object->tag(), "Jelly");
            const auto* c = p.object->GetComponent<engine::CircleCollider>();
            EXPECT_FLOAT_EQ(c->radius(), 0.15f);
            EXPECT_FLOAT_EQ(c->friction(), 0.9f) << "the centre's material";
            const auto springs = p.object->GetComponents<engine::SpringJoint>();
            ASSERT_EQ(springs.size(), 2u);
            // Spring 0 is the spoke, set by stiffness and damping; spring 1 is the rim, set by
            // ringStiffness and ringDamping.
            EXPECT_FLOAT_EQ(springs[0]->frequency(), 12.0f);
            EXPECT_FLOAT_EQ(springs[0]->dampingRatio(), 0.8f);
            EXPECT_FLOAT_EQ(springs[1]->frequency(), 9.0f);
            EXPECT_FLOAT_EQ(springs[1]->dampingRatio(), 0.3f);
        }
        // Of 8 sub-bodies, index 2 lies at 2 * 360 / 8 = 90 degrees, straight above the centre.
        EXPECT_NEAR(glm::length(ring[2].restPosition - glm::vec3(0.0f, 0.6f, 0.0f)), 0.0f, 1e-5f);
        EXPECT_TRUE(s.Messages(engine::LogLevel::Error).empty());
    }
    engine::Assets::ClearCache();
    engine::Assets::SetRoot(HEADWAY_ASSETS_DIR);
}

TEST(SoftBody, WithoutACentralBodyItSaysSoAndBuildsNothing) {
    PhysicsScene s;
    RegisterOnce();
    engine::GameObject* o = s.Object("Lump", {0.0f, 0.0f, 0.0f});
    auto* soft = o->AddComponent<SoftBody>();
    // The second step shows that the error is logged once and not again on a later step.
    s.Steps(2);
    EXPECT_FALSE(soft->isBuilt());
    EXPECT_EQ(s.rt->objectCount(), 1u);
    ASSERT_EQ(s.Messages(engine::LogLevel::Error).size(), 1u);
    EXPECT_NE(s.Messages(engine::LogLevel::Error)[0].find("Lump"), std::string::npos);
}

namespace {
// A ball made like the game's heads: a centre of 0.44 inside a ring of 12
// sub-bodies of 0.125 at 0.375, soft spokes and rim, held in shape or not.
SoftBody* HeadLikeBall(PhysicsScene& s, glm::vec3 position, float shapeHertz) {
    RegisterOnce();
    engine::GameObject* o = s.Ball("Head", position, 0.44f);
    o->GetComponent<engine::CircleCollider>()->SetFriction(0.6f);
    auto* soft = o->AddComponent<SoftBody>();
    // Settings come before the first frame, as the ring is built from them at Start. The ring
    // reaches 0.375 + 0.125 = 0.5 from the middle, a little beyond the centre's own 0.44.
    soft->SetRadius(0.375f);
    soft->SetSubBodyRadius(0.125f);
    soft->SetSpring(4.0f, 0.5f);
    soft->SetRingSpring(6.0f, 0.5f);
    soft->SetShape(shapeHertz, 0.5f);
    return soft;
}

// The largest distance of a sub-body from its rest place in the centre's frame.
float WorstShapeError(const SoftBody& soft) {
    // TransformPoint carries the rest place along with the centre's position and rotation, so
    // rolling does not count as an error. Depth is dropped through vec2.
    float worst = 0.0f;
    for (const auto& p : soft.referencePoints())
        worst = std::max(worst, glm::length(glm::vec2(p.object->transform().position() -
                                                      soft.transform().TransformPoint(p.restPosition))));
    return worst;
}
}  // namespace

TEST(SoftBody, HeldInShapeAHardLandingLeavesItRound) {
    // Springs alone keep distances: a sub-body thrown through the centre on a
    // hard landing finds every spring at rest on the far side, and the ball
    // stays folded flat.
    for (const float height : {3.0f, 6.0f, 10.0f}) {
        SCOPED_TRACE("dropped from " + std::to_string(height));
        PhysicsScene s;
        Floor(s);
        SoftBody* soft = HeadLikeBall(s, {0.0f, height, 0.0f}, 3.0f);
        s.Steps(1);
        ASSERT_EQ(soft->referencePoints().size(), 12u);
        float worstInFlight = 0.0f;
        // A fall of 10 takes about 1.43 s, or 71 steps, which leaves most of the 250 for bouncing
        // and settling.
        for (int i = 0; i < 250; ++i) {
            s.Steps(1);
            worstInFlight = std::max(worstInFlight, WorstShapeError(*soft));
        }
        EXPECT_GT(worstInFlight, 0.05f) << "it still gives on landing";
        EXPECT_LT(WorstShapeError(*soft), 0.08f) << "every sub-body back near its place";
        EXPECT_GT(HeightOverWidth(*soft), 0.8f);
    }
}

TEST(SoftBody, HeldInShapeItRollsFromRestDownAGentleSlope) {
    PhysicsScene s;
    engine::GameObject* slope = s.Object("Slope", {0.0f, 0.0f, 0.0f});
    slope->transform().SetLocalEulerAngles({0.0f, 0.0f, -8.0f});
    slope->AddComponent<engine::BoxCollider>()->SetSize({40.0f, 1.0f, 1.0f});
    // Resting on the slope's top face, held still until it has settled.
    const glm::vec2 down(std::cos(glm::radians(-8.0f)), std::sin(glm::radians(-8.0f)));
    // A quarter turn counter-clockwise from down: (0.990, -0.139) gives (0.139, 0.990), the
    // slope's normal.
    const glm::vec2 up(-down.y, down.x);
    // Four units uphill and 1.0 off the slab's middle line: half its thickness, 0.5, plus the
    // ball's outer radius of 0.5.
    const glm::vec2 start = -4.0f * down + 1.0f * up;
    SoftBody* soft = HeadLikeBall(s, {start, 0.0f}, 3.0f);
    s.Steps(1);
    // Holding the centre alone lets the ring settle on the slope without the ball starting to
    // roll.
    soft->SetKinematic(true, true);
    s.Steps(50);
    soft->SetKinematic(false, false);
    auto* centre = soft->gameObject().GetComponent<Rigidbody>();
    // Taken after the settling, so the free roll alone is measured.
    const glm::vec2 from(centre->position());
    s.Steps(150);  // 3 s
    const float travelled = glm::dot(glm::vec2(centre->position()) - from, down);
    // A hoop gains half of g * sin(8 degrees), about 0.68 per second squared, which over 3 s gives
    // 0.68 * 9 / 2 = 3.07.
    EXPECT_GT(travelled, 2.4f) << "it rolls nearly as a hoop does (3 units), not dragging on a flat spot";
    EXPECT_LT(centre->angularVelocity(), -30.0f) << "the centre turns with the ring (clockwise, rolling right)";
}
