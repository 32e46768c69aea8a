// Cutting live objects: random planes through boxes, circles and capsules
// (turned and scaled) leave two closed meshes and polygon colliders that
// physics accepts, on their own sides, whose areas add up to the whole and
// whose bodies weigh in proportion; pieces cut again; slivers collide with
// nothing; a plane that misses changes nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "GameWorld.h"
#include "SlicerMeshes.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PolygonCollider.h"
#include "engine/physics/PolygonHull.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/slicer/ShapeSlicer.h"
#include "engine/slicer/SliceableBase.h"

using engine::GameObject;
using engine::SliceableBase;

namespace {

// Block and WholeArea each switch on this, so a new value needs a case in both. Without one in
// WholeArea the whole would measure 0, and the mass check divides by it.
enum class Kind { Box, Circle, Capsule, Polygon };

// A hexagon, wider than tall.
const std::vector<glm::vec2> kHexagon{{-1.0f, 0.0f}, {-0.5f, -0.5f}, {0.5f, -0.5f}, {1.0f, 0.0f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};

// One block to cut. Block applies the position, turn and scale to the object, while WholeArea
// reads just the kind and scale, since moving and turning leave an area as it is. The name also
// becomes part of the test's name, so it must be unique in the suite and made of letters, digits
// and underscores.
struct BlockCase {
    std::string name;
    Kind kind;
    glm::vec3 position;
    float degrees;  // about z
    glm::vec3 scale;
    // GoogleTest prints a failing parameter through this, so the message shows the case's name and
    // not its raw bytes.
    friend std::ostream& operator<<(std::ostream& os, const BlockCase& c) { return os << c.name; }
};

// World corners of a polygon collider.
std::vector<glm::vec2> WorldPoints(const engine::PolygonCollider& c) {
    std::vector<glm::vec2> out;
    // The centre is added before the transform, so the collider's offset is scaled and turned
    // along with its points.
    for (const glm::vec2& p : c.points())
        out.push_back(glm::vec2(c.transform().TransformPoint({p.x + c.center().x, p.y + c.center().y, 0.0f})));
    return out;
}

// Shoelace formula: positive for a counter-clockwise outline, negative for a clockwise one. For
// the 2 by 0.5 box each of the four edges adds 0.5, so the sum is 2 and the area 1. An empty
// outline gives 0, as the loop with its modulo is never entered.
double Area(const std::vector<glm::vec2>& poly) {
    double a = 0.0;
    for (size_t i = 0; i < poly.size(); ++i) {
        const glm::dvec2 p = poly[i], q = poly[(i + 1) % poly.size()];
        a += p.x * q.y - q.x * p.y;
    }
    return 0.5 * a;
}

// Collision area of a piece, from its polygon colliders as physics has them.
double ShapeArea(const GameObject& piece) {
    // The areas are signed and simply added, so a clockwise collider would lower the sum and
    // overlapping ones would count twice; either shows up as a mismatch with the whole. A piece
    // without polygon colliders, such as a sliver, measures 0.
    double a = 0.0;
    for (auto* c : piece.GetComponents<engine::PolygonCollider>()) a += Area(WorldPoints(*c));
    return a;
}

// GoogleTest makes a new fixture for each test, so the world and the LEVEL object are not shared
// between tests. Blocks are made as children of root, which lets the tests check that pieces end
// up under the same parent.
struct SliceableBaseTest : ::testing::Test {
    GameWorld w;
    GameObject* root = nullptr;
    static constexpr float kMass = 3.0f;

    void SetUp() override {
        // SetUp runs before each test, but this flag outlives the fixture, so the component type
        // is registered once per process.
        static bool registered = false;
        if (!registered) engine::ComponentRegistry::Get().Register<SliceableBase>();
        registered = true;
        root = w.rt->CreateObject("LEVEL");
    }

    // Builds a live block whose collider and mesh have the same shape, so that the area measured
    // on colliders and the side checks on the mesh speak of the same solid. The caller still has
    // to run a frame before cutting.
    GameObject* Block(const BlockCase& c) {
        GameObject* o = w.rt->CreateObject("Block", &root->transform());
        // The layer and tag are set to values of their own so that the hinge test can tell that
        // the positive piece took them over from the block.
        o->SetLayer(13);
        o->SetTag("Prop");
        o->transform().SetPosition(c.position);
        o->transform().SetRotation(glm::angleAxis(glm::radians(c.degrees), glm::vec3(0, 0, 1)));
        o->transform().SetLocalScale(c.scale);
        auto* rb = o->AddComponent<engine::Rigidbody>();
        // A kinematic body is not moved by gravity, so the block is still at c.position when the
        // plane, which is placed relative to that point, cuts it.
        rb->SetKinematic(true);
        rb->SetMass(kMass);
        auto* renderer = o->AddComponent<engine::MeshRenderer>();
        switch (c.kind) {
            case Kind::Box:
                o->AddComponent<engine::BoxCollider>()->SetSize({2.0f, 0.5f, 1.0f});
                renderer->SetMesh(std::make_shared<engine::Mesh>(engine::MeshFactory::Box({2.0f, 0.5f, 1.0f})));
                break;
            case Kind::Circle:
                o->AddComponent<engine::CircleCollider>()->SetRadius(0.6f);
                // The mesh is extruded from the same CircleOutline that WholeArea measures, so
                // both follow the same many-sided approximation of the circle.
                renderer->SetMesh(std::make_shared<engine::Mesh>(
                    engine::MeshFactory::ExtrudePolygon(engine::ShapeSlicer::CircleOutline({0, 0}, 0.6f), 1.0f)));
                break;
            case Kind::Capsule: {
                auto* capsule = o->AddComponent<engine::CapsuleCollider>();
                capsule->SetRadius(0.4f);
                capsule->SetHeight(2.0f);
                // The mesh takes 0.8, twice the collider's radius of 0.4, and the same height of
                // 2.
                renderer->SetMesh(std::make_shared<engine::Mesh>(engine::MeshFactory::Capsule(0.8f, 2.0f, 16)));
                break;
            }
            case Kind::Polygon:
                o->AddComponent<engine::PolygonCollider>()->SetPoints(kHexagon);
                renderer->SetMesh(std::make_shared<engine::Mesh>(engine::MeshFactory::ExtrudePolygon(kHexagon, 1.0f)));
                break;
        }
        o->AddComponent<SliceableBase>();
        return o;
    }

    // The whole's collision outline in world space, as the slicer sees it.
    static double WholeArea(const BlockCase& c) {
        // Absolute values, because mirroring one axis would reverse the outline's winding and make
        // Area negative.
        const glm::vec2 s{std::abs(c.scale.x), std::abs(c.scale.y)};
        switch (c.kind) {
            // The scale goes into the size and the angle stays 0. TurnedScaledBox becomes 3 by 1,
            // an area of 3, whatever its 35 degrees.
            case Kind::Box: return Area(engine::ShapeSlicer::BoxOutline({0, 0}, {2.0f * s.x, 0.5f * s.y}, 0.0f));
            // A circle stays a circle under scaling and takes the larger of the two factors:
            // ScaledCircle has a radius of 0.6 * 1.5 = 0.9.
            case Kind::Circle: return Area(engine::ShapeSlicer::CircleOutline({0, 0}, 0.6f * std::max(s.x, s.y)));
            case Kind::Capsule: {
                // The radius follows the x scale and the length the y scale; half is the distance
                // from the middle to the centre of each round end. For TurnedCapsule r is 0.4 and
                // half is 1.2 - 0.4 = 0.8. The y scale must be at least 0.4 times the x scale, or
                // half turns negative.
                const float r = 0.4f * s.x, half = 1.0f * s.y - r;
                return Area(engine::ShapeSlicer::CapsuleOutline({0, half}, {0, -half}, r));
            }
            case Kind::Polygon: {
                std::vector<glm::vec2> scaled;
                // The hexagon's area is 1.5, so the scale of 1.4 by 0.8 makes it 1.5 * 1.12 =
                // 1.68.
                for (const glm::vec2& p : kHexagon) scaled.push_back(p * s);
                return Area(scaled);
            }
        }
        return 0.0;
    }

    // Everything a sound piece shows: a closed mesh, colliders physics made
    // from valid polygons that lie on the piece's side, the sliceable again.
    void ExpectSoundPiece(const GameObject& piece, const glm::vec3& point, const glm::vec3& normal, float side,
                          const std::string& what) {
        auto* renderer = piece.GetComponent<engine::MeshRenderer>();
        // A failed ASSERT leaves just this helper and not the test that called it, which is why
        // the caller looks at HasFailure() after its checks.
        ASSERT_TRUE(renderer && renderer->mesh()) << what;
        // No bad edges means the cut was capped without gaps, and a positive volume means the
        // triangles face outwards. Both are needed: a closed mesh turned inside out passes the
        // first and fails the second.
        EXPECT_EQ(slicer_test::BadEdges(*renderer->mesh()), 0) << what;
        EXPECT_GT(slicer_test::Volume(*renderer->mesh()), 0.0) << what;
        // The mesh is drawn on its own side of the plane, turned and scaled with the object.
        const float meshTolerance = 1e-3f * std::max({1.0f, piece.transform().lossyScale().x, piece.transform().lossyScale().y});
        // The dot product is the signed distance from the plane, as the normal has unit length,
        // and side flips it for the negative piece. A point 0.3 behind the plane gives -0.3 * -1 =
        // 0.3 and passes there.
        for (const glm::vec3& p : renderer->mesh()->positions)
            EXPECT_GE(side * glm::dot(piece.transform().TransformPoint(p) - point, normal), -meshTolerance) << what;
        // The block's solid collider must have been replaced by polygons; one left behind would
        // still collide over the whole uncut shape. This holds for blocks without triggers, which
        // do stay on the pieces.
        EXPECT_EQ(piece.GetComponent<engine::BoxCollider>(), nullptr) << what;
        EXPECT_EQ(piece.GetComponent<engine::CircleCollider>(), nullptr) << what;
        EXPECT_EQ(piece.GetComponent<engine::CapsuleCollider>(), nullptr) << what;
        EXPECT_NE(piece.GetComponent<SliceableBase>(), nullptr) << what;
        EXPECT_NE(piece.GetComponent<engine::Rigidbody>(), nullptr) << what;
        // Corners may lie across the plane by up to twice the hull's weld distance, with a little
        // more for rounding.
        const float tolerance = 2.0f * engine::PolygonHull::kWeld + 1e-4f;
        for (auto* c : piece.GetComponents<engine::PolygonCollider>()) {
            // The hull is built again from the collider's points purely as a test of them; the
            // result is not used, and reason tells in the failure message why it was refused.
            std::vector<glm::vec2> hull;
            std::string reason;
            EXPECT_TRUE(engine::PolygonHull::Make(c->points(), hull, reason)) << what << ": " << reason;
            EXPECT_LE(c->points().size(), 8u) << what;
            EXPECT_EQ(c->shapeCount(), 1) << what;
            for (const glm::vec2& p : WorldPoints(*c))
                EXPECT_GE(side * glm::dot(glm::vec3(p, 0.0f) - point, normal), -tolerance) << what;
        }
    }
};

// Joins the fixture with a parameter, so each BlockCase runs as a test of its own in its own
// world.
struct SliceableBaseBlocks : SliceableBaseTest, ::testing::WithParamInterface<BlockCase> {};

TEST_P(SliceableBaseBlocks, RandomPlanesGiveTwoSoundPiecesThatAddUp) {
    const BlockCase& c = GetParam();
    // The fixed seed repeats the same planes on each run with the same build, so the plane number
    // in a failure message is enough to find it again. Another standard library may turn the same
    // seed into other planes.
    std::mt19937 rng(2512);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const double whole = WholeArea(c);
    int cuts = 0, misses = 0;
    const int planes = 40;
    for (int i = 0; i < planes; ++i) {
        // A cut uses the block up, so each plane gets a new one.
        GameObject* block = Block(c);
        w.rt->Frame(0.02);
        const float angle = unit(rng) * glm::two_pi<float>();
        const glm::vec3 normal{std::cos(angle), std::sin(angle), 0.0f};
        // Each offset lies between -1.5 and 1.5; a draw of 0.2 gives -0.9. The unscaled box
        // reaches 1 sideways and 0.25 up, so some planes cross it and others pass it by.
        const glm::vec3 point = c.position + glm::vec3(unit(rng) * 3.0f - 1.5f, unit(rng) * 3.0f - 1.5f, 0.0f);
        const size_t objects = w.rt->objectCount();
        const auto pieces = block->GetComponent<SliceableBase>()->Slice(point, normal);
        const std::string what = c.name + " plane " + std::to_string(i);
        // An empty result must mean that nothing was touched: no object made, the mass unchanged,
        // and no polygon collider except the one a Polygon block starts with.
        if (!pieces) {
            ++misses;
            EXPECT_EQ(w.rt->objectCount(), objects) << what;
            EXPECT_EQ(block->GetComponents<engine::PolygonCollider>().size(), c.kind == Kind::Polygon ? 1u : 0u)
                << what << ": a miss changes nothing";
            EXPECT_FLOAT_EQ(block->GetComponent<engine::Rigidbody>()->mass(), kMass) << what;
            w.rt->Destroy(block);
            continue;
        }
        ++cuts;
        // The negative piece is the block itself, cut down in place, and the positive one is a new
        // object. Pointers to the block's surviving components therefore refer to the negative
        // side afterwards.
        ASSERT_EQ(pieces->negative, block) << what;
        ASSERT_NE(pieces->positive, nullptr) << what;
        EXPECT_EQ(pieces->positive->transform().parent(), &root->transform()) << what;
        w.rt->Frame(0.02);
        ExpectSoundPiece(*pieces->negative, point, normal, -1.0f, what + " negative");
        ExpectSoundPiece(*pieces->positive, point, normal, 1.0f, what + " positive");
        const double a = ShapeArea(*pieces->negative), b = ShapeArea(*pieces->positive);
        // A sliver side has no collider: its area is below the smallest that collides.
        EXPECT_NEAR(a + b, whole, engine::ShapeSlicer::kMinArea + 0.02 * whole) << what;
        const float ma = pieces->negative->GetComponent<engine::Rigidbody>()->mass();
        const float mb = pieces->positive->GetComponent<engine::Rigidbody>()->mass();
        EXPECT_NEAR(ma + mb, kMass, 1e-3f * kMass) << what;
        // The mass must follow the area: with a whole of 1 and a piece of 0.75, 3 * 0.75 = 2.25.
        // The tolerance is the area tolerance above turned into mass, since a side without a
        // collider measures 0 but may still weigh something.
        EXPECT_NEAR(ma, kMass * a / whole, kMass * (engine::ShapeSlicer::kMinArea + 0.02 * whole) / whole) << what;
        w.rt->Destroy(pieces->negative);
        w.rt->Destroy(pieces->positive);
        // Stops at the first bad plane, so that one fault is not reported again for those that
        // follow.
        if (HasFailure()) return;
    }
    // Integer division makes this 13, so at least 14 of the 40 planes must cut. Without it the
    // test could pass while hardly checking a piece.
    EXPECT_GT(cuts, planes / 3);
    EXPECT_GT(misses, 0) << "some planes pass beside the block";
    w.rt->Frame(0.02);
}

INSTANTIATE_TEST_SUITE_P(Shapes, SliceableBaseBlocks,
                         ::testing::Values(BlockCase{"Box", Kind::Box, {0, 0, 0}, 0.0f, {1, 1, 1}},
                                           BlockCase{"TurnedScaledBox", Kind::Box, {3, -2, 0}, 35.0f, {1.5f, 2.0f, 1}},
                                           BlockCase{"Circle", Kind::Circle, {-1, 1, 0}, 0.0f, {1, 1, 1}},
                                           BlockCase{"ScaledCircle", Kind::Circle, {0, 0, 0}, 10.0f, {1.5f, 1.5f, 1}},
                                           BlockCase{"Capsule", Kind::Capsule, {0, 2, 0}, 0.0f, {1, 1, 1}},
                                           BlockCase{"TurnedCapsule", Kind::Capsule, {1, 0, 0}, 70.0f, {1, 1.2f, 1}},
                                           BlockCase{"TurnedScaledPolygon", Kind::Polygon, {0, 0, 0}, 50.0f, {1.4f, 0.8f, 1}}),
                         [](const auto& info) { return info.param.name; });

TEST_F(SliceableBaseTest, PiecesAreCutAgainAndStillAddUp) {
    const BlockCase c{"Box", Kind::Box, {0, 0, 0}, 20.0f, {1, 1, 1}};
    GameObject* block = Block(c);
    w.rt->Frame(0.02);
    const double whole = WholeArea(c);
    // These normals are not of unit length, unlike the random ones, so Slice has to cope with that
    // itself.
    auto first = block->GetComponent<SliceableBase>()->Slice({0.1f, 0, 0}, {1, 0.2f, 0});
    ASSERT_TRUE(first);
    w.rt->Frame(0.02);
    // Both halves are cut, which gives four pieces. Each passes through Slice a second time with
    // polygon colliders in place of the box it began as.
    auto second = first->negative->GetComponent<SliceableBase>()->Slice({-0.4f, 0, 0}, {1, -0.5f, 0});
    auto third = first->positive->GetComponent<SliceableBase>()->Slice({0.5f, 0, 0}, {0.3f, 1, 0});
    ASSERT_TRUE(second);
    ASSERT_TRUE(third);
    w.rt->Frame(0.02);
    double total = 0.0;
    float mass = 0.0f;
    for (GameObject* piece : {second->negative, second->positive, third->negative, third->positive}) {
        auto* renderer = piece->GetComponent<engine::MeshRenderer>();
        EXPECT_EQ(slicer_test::BadEdges(*renderer->mesh()), 0);
        EXPECT_GT(slicer_test::Volume(*renderer->mesh()), 0.0);
        EXPECT_FALSE(piece->GetComponents<engine::PolygonCollider>().empty());
        for (auto* p : piece->GetComponents<engine::PolygonCollider>()) EXPECT_EQ(p->shapeCount(), 1);
        total += ShapeArea(*piece);
        mass += piece->GetComponent<engine::Rigidbody>()->mass();
        // The share is taken of the uncut block, not of the half the piece came from, so errors
        // from both cuts add up here. A quarter of the area must weigh 0.75.
        const double share = ShapeArea(*piece) / whole;
        EXPECT_NEAR(piece->GetComponent<engine::Rigidbody>()->mass(), kMass * share, 1e-2f);
    }
    EXPECT_NEAR(total, whole, 1e-2 * whole);
    EXPECT_NEAR(mass, kMass, 1e-3f * kMass);
    EXPECT_EQ(root->transform().children().size(), 4u) << "every piece under the same parent";
}

TEST_F(SliceableBaseTest, ASliverHasNoColliderAndNoBadPolygon) {
    const BlockCase c{"Box", Kind::Box, {0, 0, 0}, 0.0f, {1, 1, 1}};
    // The box spans x in [-1, 1]; shaves of 0.002 to 0.01 leave 0.001 to 0.005 square units.
    for (float shave : {0.002f, 0.005f, 0.01f}) {
        GameObject* block = Block(c);
        w.rt->Frame(0.02);
        auto pieces = block->GetComponent<SliceableBase>()->Slice({1.0f - shave, 0, 0}, {1, 0, 0});
        // The cut itself succeeds: the sliver is a real object with a body, and what it lacks is a
        // collider.
        ASSERT_TRUE(pieces) << shave;
        w.rt->Frame(0.02);
        EXPECT_TRUE(pieces->positive->GetComponents<engine::PolygonCollider>().empty()) << shave;
        EXPECT_TRUE(SliceableBase::SolidShapes(*pieces->positive).empty()) << shave;
        // The widest shave leaves 0.005 of an area of 1, or 0.015 in mass, which is under the
        // limit of 0.03.
        EXPECT_LT(pieces->positive->GetComponent<engine::Rigidbody>()->mass(), kMass * 0.01f) << shave;
        // Asserted first, because the loop below would pass without checking anything on an empty
        // list.
        ASSERT_FALSE(pieces->negative->GetComponents<engine::PolygonCollider>().empty()) << shave;
        for (auto* p : pieces->negative->GetComponents<engine::PolygonCollider>()) EXPECT_EQ(p->shapeCount(), 1);
        // The sliver has nothing left to cut.
        EXPECT_FALSE(pieces->positive->GetComponent<SliceableBase>()->Slice({1.0f - shave / 2, 0, 0}, {1, 0, 0}));
        w.rt->Destroy(pieces->negative);
        w.rt->Destroy(pieces->positive);
    }
    w.rt->Frame(0.02);
    EXPECT_TRUE(w.Messages(engine::LogLevel::Error).empty());
}

TEST_F(SliceableBaseTest, APlaneBesideTheBlockDoesNothing) {
    GameObject* block = Block({"Box", Kind::Box, {0, 0, 0}, 0.0f, {1, 1, 1}});
    w.rt->Frame(0.02);
    const auto mesh = block->GetComponent<engine::MeshRenderer>()->mesh();
    const size_t objects = w.rt->objectCount();
    EXPECT_FALSE(block->GetComponent<SliceableBase>()->Slice({1.5f, 0, 0}, {1, 0, 0}));
    // The box is 0.5 high, so this plane lies exactly in its top face and leaves nothing on the
    // positive side. That counts as a miss.
    EXPECT_FALSE(block->GetComponent<SliceableBase>()->Slice({0, 0.25f, 0}, {0, 1, 0})) << "along a face";
    EXPECT_EQ(w.rt->objectCount(), objects);
    // Compares the pointers, so even an equal copy of the mesh would fail.
    EXPECT_EQ(block->GetComponent<engine::MeshRenderer>()->mesh(), mesh);
    EXPECT_NE(block->GetComponent<engine::BoxCollider>(), nullptr);
}

TEST_F(SliceableBaseTest, TriggersStayWholeOnBothPiecesAndTakeNoMass) {
    GameObject* block = Block({"Box", Kind::Box, {0, 0, 0}, 0.0f, {1, 1, 1}});
    // The sensor's circle, with an area of about 28, dwarfs the box's 1. If it counted as solid,
    // the masses checked below would be far off.
    auto* sensor = block->AddComponent<engine::CircleCollider>();
    sensor->SetRadius(3.0f);
    sensor->SetTrigger(true);
    w.rt->Frame(0.02);
    auto pieces = block->GetComponent<SliceableBase>()->Slice({0.5f, 0, 0}, {1, 0, 0});
    ASSERT_TRUE(pieces);
    // No frame has run since the cut: triggers and masses must be right as soon as Slice returns.
    for (GameObject* piece : {pieces->negative, pieces->positive}) {
        auto* trigger = piece->GetComponent<engine::CircleCollider>();
        ASSERT_NE(trigger, nullptr);
        EXPECT_TRUE(trigger->isTrigger());
        EXPECT_FLOAT_EQ(trigger->radius(), 3.0f);
    }
    // The box is 2 by 0.5: three quarters of its area and mass on the negative side.
    EXPECT_NEAR(pieces->negative->GetComponent<engine::Rigidbody>()->mass(), kMass * 0.75f, 1e-4f);
    EXPECT_NEAR(pieces->positive->GetComponent<engine::Rigidbody>()->mass(), kMass * 0.25f, 1e-4f);
}

TEST_F(SliceableBaseTest, ThePositiveCopyKeepsHingesToTheSameBodies) {
    GameObject* anchor = w.rt->CreateObject("Anchor", &root->transform());
    // The anchor sits left of the cut at x = 0.3, so the hinge point lies within the negative
    // piece. The positive piece must keep its copy although the point is outside its own shape.
    anchor->transform().SetPosition({-0.8f, 0, 0});
    anchor->AddComponent<engine::Rigidbody>()->SetKinematic(true);
    GameObject* block = Block({"Box", Kind::Box, {0, 0, 0}, 0.0f, {1, 1, 1}});
    auto* hinge = block->AddComponent<engine::HingeJoint>();
    hinge->SetConnectedBody(anchor->GetComponent<engine::Rigidbody>());
    hinge->SetAnchor({-0.8f, 0, 0});
    w.rt->Frame(0.02);
    auto pieces = block->GetComponent<SliceableBase>()->Slice({0.3f, 0, 0}, {1, 0, 0});
    ASSERT_TRUE(pieces);
    w.rt->Frame(0.02);
    auto* copied = pieces->positive->GetComponent<engine::HingeJoint>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->connectedBody(), anchor->GetComponent<engine::Rigidbody>());
    EXPECT_TRUE(copied->isJoined());
    // The hinge pointer taken before the cut is still good, as the negative piece is the original
    // object.
    EXPECT_TRUE(hinge->isJoined());
    EXPECT_EQ(pieces->positive->layer(), 13);
    EXPECT_EQ(pieces->positive->tag(), "Prop");
}

}  // namespace
