/*
 * Casts rays and overlap circles into small static scenes and compares what they hit with
 * distances worked out by hand. The 3D cases treat the flat colliders as shapes extruded along z
 * and share one scene, with a table row for each ray. The 2D tests use a row of boxes along x with
 * a trigger between the first two. None of the tests runs a step before querying, so they also
 * rely on queries building the shapes on demand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/glm.hpp>
#include <string>

#include "PhysicsScene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

using namespace physics_test;
using engine::Physics;
using engine::RaycastHit;

namespace {
// Mask with the bit of one layer set, for layers 0 to 31. The unsigned 1 keeps the shift valid for
// layer 31.
uint32_t Bit(int layer) { return 1u << layer; }

// Shapes facing a camera at z = -10 looking along +z.
void BuildDepthScene(PhysicsScene& s) {
    s.StaticBox("Back", {0.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 1.0f}, 1);     // z from -0.5 to 0.5
    s.StaticBox("Front", {0.0f, 0.0f, -2.0f}, {1.0f, 1.0f, 1.0f}, 2);  // z from -2.5 to -1.5
    engine::GameObject* disc = s.Object("Disc", {5.0f, 0.0f, 0.0f});
    disc->SetLayer(3);
    disc->AddComponent<engine::CircleCollider>()->SetRadius(1.0f);  // z from -1 to 1
    // The veil spans z from -5.1 to -4.9, nearer to the camera than the other shapes. As a trigger
    // it must be passed over unless the ray asks for triggers.
    engine::GameObject* veil = s.StaticBox("Veil", {0.0f, 0.0f, -5.0f}, {3.0f, 3.0f, 0.2f}, 4);
    veil->GetComponent<engine::Collider>()->SetTrigger(true);
}
}  // namespace

// One ray and its expected result. For a miss, distance and normal are placeholders that the test
// doesn't read.
struct RayCase {
    const char* name;
    glm::vec3 origin, direction;
    float maxDistance;
    uint32_t mask;
    bool hitTriggers;
    const char* expected;  // "" for a miss
    float distance;
    glm::vec3 normal;
};

class PhysicsRaycast3D : public ::testing::TestWithParam<RayCase> {};

TEST_P(PhysicsRaycast3D, HitsTheNearestExtrudedShape) {
    const RayCase& c = GetParam();
    PhysicsScene s;
    BuildDepthScene(s);
    RaycastHit hit;
    const bool got = Physics::Raycast(c.origin, c.direction, c.maxDistance, c.mask, hit, c.hitTriggers);
    // A miss ends here, because the fields of hit mean something only after a successful cast.
    if (std::string(c.expected).empty()) {
        EXPECT_FALSE(got) << "hit " << (got ? hit.gameObject()->name() : "");
        return;
    }
    ASSERT_TRUE(got);
    EXPECT_EQ(hit.gameObject()->name(), c.expected);
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
    EXPECT_NEAR(glm::distance(hit.normal, c.normal), 0.0f, 1e-4f);
    // The expected point is built from the normalized direction, so a row may give a direction of
    // any length, such as (1, 0, 1), while distances stay in world units.
    const glm::vec3 along = c.origin + glm::normalize(c.direction) * c.distance;
    EXPECT_NEAR(glm::distance(hit.point, along), 0.0f, 1e-4f);
    // Nothing in the depth scene has a Rigidbody, so a hit must report none.
    EXPECT_EQ(hit.rigidbody, nullptr);
}

constexpr glm::vec3 kForward{0.0f, 0.0f, 1.0f};
constexpr glm::vec3 kFacing{0.0f, 0.0f, -1.0f};
constexpr uint32_t kAll = Physics::kAllLayers;
constexpr float kFar = 200.0f;

// From z = -10 the near faces lie at -10 + 7.5 = -2.5 (Front), -10 + 9.5 = -0.5 (Back) and -10 +
// 4.9 = -5.1 (Veil). At x = 0.8 the ray clears Front, half a unit wide each way, but meets Back.
// Disc offsets (0.5, 0.5) and (0.9, 0.9) have lengths 0.71 and 1.27 against radius 1, so the
// second misses although it is inside the bounding square. The slanted ray reaches z = -0.5 at x =
// -0.5 after 2.5 along each axis, hence 2.5 times the root of 2.
INSTANTIATE_TEST_SUITE_P(
    PhysicsCases, PhysicsRaycast3D,
    ::testing::Values(
        RayCase{"NearestOfTwo", {0, 0, -10}, kForward, kFar, kAll, false, "Front", 7.5f, kFacing},
        RayCase{"TriggersWhenAsked", {0, 0, -10}, kForward, kFar, kAll, true, "Veil", 4.9f, kFacing},
        RayCase{"MaskSkipsALayer", {0, 0, -10}, kForward, kFar, kAll & ~Bit(2), false, "Back", 9.5f, kFacing},
        RayCase{"MaxDistanceShort", {0, 0, -10}, kForward, 7.0f, kAll, false, "", 0, {}},
        RayCase{"MaxDistanceJustEnough", {0, 0, -10}, kForward, 7.5f, kAll, false, "Front", 7.5f, kFacing},
        RayCase{"BesideTheFrontShape", {0.8f, 0, -10}, kForward, kFar, kAll, false, "Back", 9.5f, kFacing},
        RayCase{"InsideTheCircle", {5.5f, 0.5f, -10}, kForward, kFar, kAll, false, "Disc", 9.0f, kFacing},
        RayCase{"CircleCornerMisses", {5.9f, 0.9f, -10}, kForward, kFar, kAll, false, "", 0, {}},
        RayCase{"SideFace", {-10, 0, 0}, {1, 0, 0}, kFar, kAll, false, "Back", 9.0f, {-1, 0, 0}},
        RayCase{"SlantedIntoTheFrontFace", {-3, 0, -3}, {1, 0, 1}, kFar, kAll, false, "Back", 2.5f * 1.41421356f,
                kFacing},
        RayCase{"StartingInsideMisses", {0, 0, 0}, kForward, kFar, kAll & ~Bit(4), false, "", 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

class PhysicsRaycast2D : public ::testing::Test {
protected:
    void SetUp() override {
        // Unit boxes centred at x = 2, 4 and 6, on layers 1, 2 and 3, so a ray from the origin
        // meets their faces at 1.5, 3.5 and 5.5.
        for (int i = 1; i <= 3; ++i)
            s.StaticBox("Box" + std::to_string(i), {2.0f * i, 0.0f, 0.0f}, glm::vec3(1.0f), i);
        // The gate's near face is at 2.9, between Box1 and Box2. It shares layer 1 with Box1, so a
        // mask without that layer drops both.
        engine::GameObject* gate = s.StaticBox("Gate", {3.0f, 0.0f, 0.0f}, {0.2f, 1.0f, 1.0f}, 1);
        gate->GetComponent<engine::Collider>()->SetTrigger(true);
        // No step: queries bring physics up to date themselves.
    }
    // Keeps the order of the hits, so a test can check the sorting itself.
    static std::vector<std::string> Names(const std::vector<RaycastHit>& hits) {
        std::vector<std::string> out;
        for (const auto& h : hits) out.push_back(h.gameObject()->name());
        return out;
    }
    PhysicsScene s;
};

TEST_F(PhysicsRaycast2D, ClosestHitHonoursTheMask) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast2D({0, 0}, {1, 0}, 10.0f, kAll, hit, false));
    EXPECT_EQ(hit.gameObject()->name(), "Box1");
    EXPECT_NEAR(hit.distance, 1.5f, 1e-4f);
    EXPECT_NEAR(hit.point.x, 1.5f, 1e-4f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f);
    ASSERT_TRUE(Physics::Raycast2D({0, 0}, {1, 0}, 10.0f, kAll, hit));
    EXPECT_EQ(hit.gameObject()->name(), "Box1") << "the gate is further than Box1's face";
    ASSERT_TRUE(Physics::Raycast2D({0, 0}, {1, 0}, 10.0f, Bit(2) | Bit(3), hit));
    EXPECT_EQ(hit.gameObject()->name(), "Box2");
    // Box1's face is 1.5 away, beyond the length of 1.
    EXPECT_FALSE(Physics::Raycast2D({0, 0}, {1, 0}, 1.0f, kAll, hit)) << "too short";
    EXPECT_FALSE(Physics::Raycast2D({0, 0}, {-1, 0}, 10.0f, kAll, hit)) << "nothing behind";
    // A ray of next to no length far from the origin: its ends are one point
    // in floats, which Box2D would abort on. It simply meets nothing.
    EXPECT_FALSE(Physics::Raycast2D({-5.903f, 13.69f}, {1, 0}, 1.9e-7f, kAll, hit));
    EXPECT_TRUE(Physics::RaycastAll2D({-5.903f, 13.69f}, {1, 0}, 1.9e-7f, kAll, true).empty());
}

TEST_F(PhysicsRaycast2D, AllHitsSortedOrInBox2DOrder) {
    const auto sorted = Physics::RaycastAll2D({0, 0}, {1, 0}, 10.0f, kAll, true);
    EXPECT_EQ(Names(sorted), (std::vector<std::string>{"Box1", "Gate", "Box2", "Box3"}));
    for (size_t i = 1; i < sorted.size(); ++i) EXPECT_LT(sorted[i - 1].distance, sorted[i].distance);
    EXPECT_NEAR(sorted[1].distance, 2.9f, 1e-4f);

    auto unsorted = Names(Physics::RaycastAll2D({0, 0}, {1, 0}, 10.0f, kAll, false));
    // Without sorting the order of hits isn't promised, so the names are put in order here and
    // only the set is compared.
    std::sort(unsorted.begin(), unsorted.end());
    EXPECT_EQ(unsorted, (std::vector<std::string>{"Box1", "Box2", "Box3", "Gate"}));

    EXPECT_EQ(Names(Physics::RaycastAll2D({0, 0}, {1, 0}, 10.0f, kAll, true, false)),
              (std::vector<std::string>{"Box1", "Box2", "Box3"}));
    // Length 4 reaches Box2's face at 3.5 but not Box3's at 5.5, and the mask removes Box1 and the
    // gate.
    EXPECT_EQ(Names(Physics::RaycastAll2D({0, 0}, {1, 0}, 4.0f, kAll & ~Bit(1), true)),
              (std::vector<std::string>{"Box2"}));
}

TEST_F(PhysicsRaycast2D, OverlapCircleFindsNearbyColliders) {
    auto names = [](const std::vector<engine::Collider*>& cs) {
        std::vector<std::string> out;
        for (auto* c : cs) out.push_back(c->gameObject().name());
        std::sort(out.begin(), out.end());
        return out;
    };
    // The circle covers x from 2.8 to 5.2: it reaches the gate, which ends at 3.1, but neither
    // Box1, ending at 2.5, nor Box3, starting at 5.5.
    EXPECT_EQ(names(Physics::OverlapCircle({4.0f, 0.0f}, 1.2f)), (std::vector<std::string>{"Box2", "Gate"}));
    EXPECT_EQ(names(Physics::OverlapCircle({4.0f, 0.0f}, 1.2f, kAll & ~Bit(1))), (std::vector<std::string>{"Box2"}));
    EXPECT_TRUE(Physics::OverlapCircle({4.0f, 5.0f}, 1.0f).empty());
}
