// Tubes kept as rings: where a vertex lands on its ring, and the mesh written
// out from the rings only when it is read after they moved.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/TubeRings.h"

using engine::TubeRings;

namespace {

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tolerance = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// Ring 1 of two: centre (1, 2, 3), radius 0.5, normal +y, direction +x, so
// that its binormal (direction x normal) is +z.
void TwoRings(TubeRings& t) {
    t.rings.resize(2);
    t.rings[1].centre = {1, 2, 3};
    t.rings[1].radius = 0.5f;
    t.rings[1].normal = {0, 1, 0};
    t.rings[1].direction = {1, 0, 0};
    t.rings[1].v = 3.0f;
    t.rings[1].color = {0.2f, 0.4f, 0.6f, 1.0f};
}

TubeRings::Vertex OnRing1(glm::vec3 offset, glm::vec3 normal) {
    TubeRings::Vertex v;
    v.ring = 1.0f;
    v.offset = offset;
    v.normal = normal;
    return v;
}

}  // namespace

// A vertex stands its offset's radii along the ring's normal, binormal and
// direction from the ring's centre; its normal is in the same frame; the mesh
// written out holds those, the ring's colour and the texture v of its ring and
// radius, in the space of the pose the rings were measured at.
TEST(TubeRings, AVertexSitsWhereItsOffsetPointsInItsRingsFrame) {
    struct Case {
        const char* name;
        glm::vec3 offset, normal;
        glm::vec3 position, worldNormal;
    };
    const Case cases[] = {
        {"alongTheNormal", {1, 0, 0}, {1, 0, 0}, {1, 2.5f, 3}, {0, 1, 0}},
        {"alongTheBinormal", {0, 1, 0}, {0, 1, 0}, {1, 2, 3.5f}, {0, 0, 1}},
        {"backAlongTheDirection", {0, 0, -1}, {0, 0, -1}, {0.5f, 2, 3}, {-1, 0, 0}},
        {"roundTheRing", {0.6f, 0.8f, 0}, {0.6f, 0.8f, 0}, {1, 2.3f, 3.4f}, {0, 0.6f, 0.8f}},
        {"onTheCentreFacingOut", {0, 0, 0}, {0, 0, 1}, {1, 2, 3}, {1, 0, 0}},
    };
    const glm::mat4 poses[] = {glm::mat4(1.0f),
                               glm::rotate(glm::translate(glm::mat4(1.0f), {10, 0, 0}), 1.2f, glm::vec3(0, 0, 1))};
    for (const glm::mat4& pose : poses) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(pose == glm::mat4(1.0f) ? "in the world" : "on a moved object");
            TubeRings t;
            TwoRings(t);
            glm::vec3 p, n;
            TubeRings::Skin(OnRing1(c.offset, c.normal), t.rings[1], &p, &n);
            ExpectNear(p, c.position);
            ExpectNear(n, c.worldNormal);

            TubeRings::Vertex v = OnRing1(c.offset, c.normal);
            v.uv = {0.25f, 0.1f};
            v.vAlong = 1.0f;
            v.vPerRadius = 2.0f;
            t.vertices = {v, v, v};
            t.indices() = {0, 1, 2};
            t.ShapeChanged();
            t.RingsChanged(pose);
            const engine::Mesh& m = *t.Bake();
            ASSERT_EQ(m.vertexCount(), 3u);
            ExpectNear(glm::vec3(pose * glm::vec4(m.positions[0], 1.0f)), c.position);
            ExpectNear(glm::normalize(glm::mat3(pose) * m.normals[0]), c.worldNormal);
            EXPECT_FLOAT_EQ(m.uvs[0].x, 0.25f);
            EXPECT_FLOAT_EQ(m.uvs[0].y, 0.1f + 3.0f + 2.0f * 0.5f);
            EXPECT_EQ(m.colors[0], glm::vec4(0.2f, 0.4f, 0.6f, 1.0f));
            EXPECT_EQ(m.indices, (std::vector<uint32_t>{0, 1, 2}));
        }
    }
}

// Moving the rings or changing the shape moves the mesh's version at once;
// its vertices are written when it is next read, once however often it is
// read. Rings fewer than the vertices need leave a mesh without vertices.
TEST(TubeRings, TheMeshIsWrittenOutWhenReadAfterAChange) {
    TubeRings t;
    TwoRings(t);
    t.vertices = {OnRing1({1, 0, 0}, {1, 0, 0}), OnRing1({0, 1, 0}, {0, 1, 0}), OnRing1({0, 0, 1}, {0, 0, 1})};
    t.indices() = {0, 1, 2};
    t.ShapeChanged();
    EXPECT_EQ(t.ringsNeeded(), 2u);
    t.RingsChanged(glm::mat4(1.0f));
    t.Bake();
    t.Bake();
    EXPECT_EQ(t.bakes(), 1u);
    const engine::Mesh& m = *t.unbakedMesh();
    ExpectNear(m.positions[0], {1, 2.5f, 3});

    const uint64_t version = m.version();
    t.rings[1].centre = {0, 0, 0};
    t.RingsChanged(glm::mat4(1.0f));
    EXPECT_GT(m.version(), version);
    EXPECT_EQ(t.bakes(), 1u) << "written before it was read";
    ExpectNear(m.positions[0], {1, 2.5f, 3});
    t.Bake();
    EXPECT_EQ(t.bakes(), 2u);
    ExpectNear(m.positions[0], {0, 0.5f, 0});

    const uint64_t shaped = m.version();
    t.vertices[0].offset = {-1, 0, 0};
    t.ShapeChanged();
    EXPECT_GT(m.version(), shaped);
    ExpectNear(t.Bake()->positions[0], {0, -0.5f, 0});
    EXPECT_EQ(t.bakes(), 3u);

    t.rings.resize(1);
    t.RingsChanged(glm::mat4(1.0f));
    EXPECT_FALSE(t.complete());
    EXPECT_EQ(t.Bake()->vertexCount(), 0u);
}
