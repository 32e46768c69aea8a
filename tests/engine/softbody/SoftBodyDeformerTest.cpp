/*
 * Checks that the mesh drawn for a soft ball follows its ring of sub-bodies. Make gives the ball a
 * flat disc and a deformer; the tests then step the scene and compare the drawn vertices with the
 * rest mesh and with the sub-bodies' places. Vertices are in the ball's own space, so moving the
 * ball does not change them. The comparisons rely on the vertex order laid down in Disc matching
 * the order of referencePoints().
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "SoftBall.h"
#include "engine/render/MeshRenderer.h"
#include "engine/softbody/SoftBodyMeshDeformer.h"

using namespace softbody_test;
using engine::Mesh;
using engine::MeshRenderer;
using engine::SoftBody;
using engine::SoftBodyMeshDeformer;

namespace {
constexpr float kPi = 3.14159265f;
constexpr float kZ = 0.1f;
// Index 0 is the centre, 1 to 12 the ring and 13 to 36 the outline. These offsets must change
// together with the loops in Disc.
constexpr size_t kOnRing = 1;   // first of the 12 vertices at the sub-bodies' rest places
constexpr size_t kRim = 13;     // first of the 24 outline vertices at radius 0.6

// A flat disc: its centre, a vertex at each sub-body's rest place, and an
// outline just outside the ring, all at z = 0.1 facing -z.
std::shared_ptr<Mesh> Disc() {
    auto m = std::make_shared<Mesh>();
    m->positions.push_back({0.0f, 0.0f, kZ});
    for (int i = 0; i < 12; ++i) {
        const float a = 2.0f * kPi * i / 12.0f;
        m->positions.push_back({kRing * std::cos(a), kRing * std::sin(a), kZ});
    }
    // The half step puts the outline at 7.5, 22.5 degrees and so on. No vertex is straight below
    // the centre; the two lowest are 7.5 degrees to either side.
    for (int i = 0; i < 24; ++i) {
        const float a = 2.0f * kPi * (i + 0.5f) / 24.0f;
        m->positions.push_back({0.6f * std::cos(a), 0.6f * std::sin(a), kZ});
    }
    // A fan from the centre to the outline, next vertex before current, which makes it face -z.
    // The ring vertices belong to no triangle and serve as probes.
    for (uint32_t i = 0; i < 24; ++i) {
        m->indices.insert(m->indices.end(), {0u, static_cast<uint32_t>(kRim + (i + 1) % 24), static_cast<uint32_t>(kRim + i)});
    }
    m->normals.assign(m->positions.size(), {0.0f, 0.0f, -1.0f});
    return m;
}

// Holds the original mesh as well, so that it can still be compared once the renderer draws
// another one.
struct DeformedBall {
    SoftBody* soft;
    MeshRenderer* renderer;
    SoftBodyMeshDeformer* deformer;
    std::shared_ptr<Mesh> original;
};

DeformedBall Make(PhysicsScene& s, glm::vec3 at) {
    DeformedBall b;
    b.soft = SoftBall(s, at);
    b.renderer = b.soft->gameObject().AddComponent<MeshRenderer>();
    b.original = Disc();
    b.renderer->SetMesh(b.original);
    b.deformer = b.soft->gameObject().AddComponent<SoftBodyMeshDeformer>();
    return b;
}
}  // namespace

TEST(SoftBodyDeformer, AtRestTheMeshIsTheRestMeshAndStaysUntouched) {
    PhysicsScene s;
    // Without gravity nothing loads the ring, so it keeps its rest shape.
    s.world->SetGravity({0.0f, 0.0f});
    DeformedBall b = Make(s, {1.0f, 2.0f, 0.0f});
    // A copy by value, taken before the first step, so that a write to the shared mesh would show.
    const Mesh rest = *b.original;
    s.Steps(10);
    const std::shared_ptr<Mesh>& drawn = b.renderer->mesh();
    ASSERT_NE(drawn, nullptr);
    EXPECT_NE(drawn, b.original) << "draws a private copy";
    EXPECT_EQ(drawn, b.deformer->deformedMesh());
    EXPECT_EQ(b.original->positions, rest.positions) << "the shared mesh is not written";
    EXPECT_EQ(b.original->version(), rest.version());
    ASSERT_EQ(drawn->positions.size(), rest.positions.size());
    for (size_t k = 0; k < rest.positions.size(); ++k)
        EXPECT_LT(glm::distance(drawn->positions[k], rest.positions[k]), 1e-4f) << k;
    EXPECT_EQ(drawn->indices, rest.indices);
    const uint64_t version = drawn->version();
    s.Steps(5);
    EXPECT_EQ(drawn->version(), version) << "a still ring leaves the mesh alone";
}

TEST(SoftBodyDeformer, FollowsTheRingAsItLandsAndRolls) {
    PhysicsScene s;
    Floor(s);
    DeformedBall b = Make(s, {0.0f, 2.0f, 0.0f});
    const Mesh rest = *b.original;
    s.Steps(1);
    // Starts below the whole outline, so the first step replaces it.
    float highestBottom = -1.0f;  // the lowest outline vertex, raised by the squash
    for (int i = 0; i < 200; ++i) {
        if (i == 60) Push(*b.soft, {3.0f, 0.0f, 0.0f});
        s.Steps(1);
        const Mesh& m = *b.renderer->mesh();
        const auto& ring = b.soft->referencePoints();
        for (size_t j = 0; j < ring.size(); ++j) {
            // A vertex at a sub-body's rest place goes where the sub-body is.
            const glm::vec3 at = ring[j].object->transform().localPosition();
            // Compares x and y alone, because the vertices lie at the disc's own z.
            ASSERT_LT(glm::length(glm::vec2(m.positions[kOnRing + j]) - glm::vec2(at)), 1e-4f) << "step " << i << " " << j;
        }
        ASSERT_EQ(m.positions[0], glm::vec3(0.0f, 0.0f, kZ)) << "the centre stays at the centre";
        for (const glm::vec3& p : m.positions) ASSERT_EQ(p.z, kZ);
        // Measured before the push at step 60, so the flattening comes from the landing and not
        // from rolling.
        if (i < 60) {
            float bottom = 1.0f;
            for (size_t k = kRim; k < kRim + 24; ++k) bottom = std::min(bottom, m.positions[k].y);
            highestBottom = std::max(highestBottom, bottom);
        }
    }
    // At rest the lowest vertices are at -0.6 * cos(7.5 degrees), about -0.595; the squash must
    // lift them above -0.495.
    EXPECT_GT(highestBottom, -0.6f * std::cos(kPi / 24.0f) + 0.1f) << "the underside flattened on landing";
    // Rolled on: the mesh has turned with the ring, and is round again.
    const Mesh& m = *b.renderer->mesh();
    EXPECT_GT(b.soft->transform().position().x, 1.0f);
    for (size_t k = kRim; k < kRim + 24; ++k) EXPECT_NEAR(glm::length(glm::vec2(m.positions[k])), 0.6f, 0.03f) << k;
    EXPECT_GT(glm::distance(m.positions[kRim], rest.positions[kRim]), 0.2f) << "turned";
    // This vertex rests at angle 0, so its angle is the ring's turn, wrapped to between -pi and
    // pi. A change to the push or the step count may carry it past half a turn and flip the sign.
    const float turn = std::atan2(m.positions[kOnRing].y, m.positions[kOnRing].x);
    EXPECT_LT(turn, -0.2f) << "clockwise, rolling to the right";
    EXPECT_NEAR(m.normals[kRim].z, -1.0f, 1e-5f);
}

TEST(SoftBodyDeformer, DestroyedItGivesTheRendererItsMeshBack) {
    PhysicsScene s;
    DeformedBall b = Make(s, {0.0f, 2.0f, 0.0f});
    s.Steps(3);
    // Shows that the mesh really was swapped; otherwise the last check would pass without anything
    // being given back.
    ASSERT_NE(b.renderer->mesh(), b.original);
    s.rt->DestroyImmediate(b.deformer);
    EXPECT_EQ(b.renderer->mesh(), b.original);
}
