// The procedural meshes: closed and consistently wound, outward normals,
// valid indices, the volumes their sizes promise; polygon outlines of either
// winding, concave ones included; shared meshes per shape.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <glm/gtc/constants.hpp>
#include <map>
#include <stdexcept>
#include <tuple>

#include "engine/render/MeshFactory.h"

using engine::Mesh;
using engine::MeshFactory;
using engine::MeshShape;

namespace {

// Here t is a position in the index list, not a triangle number, so callers step it by three. The
// cross product is left unnormalised: its direction follows the winding and its length is twice
// the triangle's area, which makes a collapsed triangle show up as zero.
glm::vec3 FaceNormal(const Mesh& m, size_t t) {
    const glm::vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]], c = m.positions[m.indices[t + 2]];
    return glm::cross(b - a, c - a);
}

// Directed edges (after welding corners at the same place) that no triangle
// walks the other way: zero for a closed mesh wound consistently.
int OpenEdges(const Mesh& m) {
    std::map<std::tuple<long, long, long>, int> ids;
    auto id = [&](const glm::vec3& p) {
        // Corners are rounded to a grid of 1e-4, so vertices that stand at one place but differ in
        // normal or uv count as a single corner.
        const auto key = std::make_tuple(std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f));
        // A place seen for the first time takes the next number, 0, 1, 2 and so on; try_emplace
        // leaves a known place's number alone.
        return ids.try_emplace(key, static_cast<int>(ids.size())).first->second;
    };
    std::map<std::pair<int, int>, int> edges;
    for (size_t t = 0; t < m.indices.size(); t += 3)
        for (int k = 0; k < 3; ++k) {
            const int a = id(m.positions[m.indices[t + k]]);
            const int b = id(m.positions[m.indices[t + (k + 1) % 3]]);
            ++edges[{a, b}];
        }
    int open = 0;
    for (const auto& [e, n] : edges) {
        const auto back = edges.find({e.second, e.first});
        // A count above one means that several triangles walk the edge in the same direction, so
        // that is counted as open too, even if a reverse edge exists.
        if (n != 1 || back == edges.end() || back->second != 1) ++open;
    }
    return open;
}

// Signed volume by the divergence theorem: positive when the triangles face out.
double Volume(const Mesh& m) {
    double v = 0.0;
    for (size_t t = 0; t < m.indices.size(); t += 3) {
        const glm::dvec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]], c = m.positions[m.indices[t + 2]];
        // Each triangle spans a tetrahedron with the origin, signed by its winding. Over a closed
        // mesh the parts outside the solid cancel, so the origin need not lie inside it.
        v += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return v;
}

// Shoelace formula: positive for a counter-clockwise outline, negative for a clockwise one. kEll,
// a 2 by 2 square less a 1 by 1 corner, gives -3.
double PolygonArea(const std::vector<glm::vec2>& p) {
    double a = 0.0;
    for (size_t i = 0; i < p.size(); ++i) {
        const glm::vec2 q = p[i], r = p[(i + 1) % p.size()];
        a += static_cast<double>(q.x) * r.y - static_cast<double>(r.x) * q.y;
    }
    return 0.5 * a;
}

const std::vector<glm::vec2> kHexagon = {{1, 0}, {0.5f, 0.87f}, {-0.5f, 0.87f}, {-1, 0}, {-0.5f, -0.87f}, {0.5f, -0.87f}};
// Clockwise, concave.
const std::vector<glm::vec2> kEll = {{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}};
// Ten corners 36 degrees apart, counter-clockwise, alternating between radius 2 and 0.8, so that
// every second corner is concave.
const std::vector<glm::vec2> kStar = [] {
    std::vector<glm::vec2> p;
    for (int i = 0; i < 10; ++i) {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / 10.0f;
        const float r = i % 2 == 0 ? 2.0f : 0.8f;
        p.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return p;
}();
// A comb: deep notches, with extra corners along its straight back.
const std::vector<glm::vec2> kComb = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 3}, {2.5f, 3}, {2.5f, 1},
                                      {1.5f, 1}, {1.5f, 3}, {1, 3}, {1, 1}, {0.5f, 1}, {0.5f, 3}, {0, 3}};

// Exact volume of a prism over a regular polygon inscribed in the circle. With 32 sides and
// diameter 2 the base is about 3.121 rather than pi, which is why the cylinder can be held to a
// tolerance of 1e-5.
double Prism(double sides, double diameter, double height) {
    const double r = diameter / 2.0;
    return sides / 2.0 * r * r * std::sin(2.0 * glm::pi<double>() / sides) * height;
}

// One row of the table. A volume of 0 skips the comparison and leaves only the check that it is
// positive; convex turns on the test that faces point away from the middle.
struct Solid {
    const char* name;
    std::function<Mesh()> build;
    double volume;
    double tolerance;  // relative
    bool convex;
};

// Expected volumes are worked out apart from the factory. The capsule is a cylinder of length 3 -
// 1 = 2 plus a sphere of radius 0.5; the ell is 3 * 2 = 6, written as a number because PolygonArea
// would be negative for it. The round shapes get 5 percent, since flat facets only approximate
// them.
const Solid kSolids[] = {
    {"box", [] { return MeshFactory::Box({2, 3, 4}); }, 24.0, 1e-6, true},
    {"cube_from_data", [] { return MeshFactory::Build({"box", {1, 1, 1}}); }, 1.0, 1e-6, true},
    {"cylinder", [] { return MeshFactory::Cylinder(2, 1, 32); }, Prism(32, 2, 1), 1e-5, true},
    {"sphere", [] { return MeshFactory::Sphere(2, 24); }, 4.0 / 3.0 * glm::pi<double>(), 0.05, true},
    {"capsule", [] { return MeshFactory::Capsule(1, 3, 24); },
     glm::pi<double>() * 0.25 * 2.0 + 4.0 / 3.0 * glm::pi<double>() * 0.125, 0.05, true},
    {"coarse_sphere", [] { return MeshFactory::Sphere(1, 3); }, 0.0, 1.0, true},
    {"hexagon_prism", [] { return MeshFactory::ExtrudePolygon(kHexagon, 0.5f); }, PolygonArea(kHexagon) * 0.5, 1e-5, true},
    {"clockwise_ell", [] { return MeshFactory::ExtrudePolygon(kEll, 2.0f); }, 6.0, 1e-5, false},
    {"star", [] { return MeshFactory::ExtrudePolygon(kStar, 1.0f); }, PolygonArea(kStar), 1e-5, false},
    {"comb", [] { return MeshFactory::ExtrudePolygon(kComb, 1.0f); }, PolygonArea(kComb), 1e-5, false},
    {"polygon_from_data",
     [] { return MeshFactory::Build({"polygon", {2, 3, 0.5f}, 24, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}}); }, 3.0, 1e-5, false},
};

// GoogleTest finds this overload by argument lookup and prints the row's name in its messages.
void PrintTo(const Solid& s, std::ostream* os) { *os << s.name; }

class RenderMeshFactory : public ::testing::TestWithParam<Solid> {};

TEST_P(RenderMeshFactory, SolidIsClosedWithOutwardNormalsAndValidIndices) {
    const Solid& s = GetParam();
    const Mesh m = s.build();
    const size_t n = m.positions.size();
    // These checks come first and are fatal because the helpers below index positions and normals
    // without bounds checks and read indices three at a time.
    ASSERT_GT(m.triangleCount(), 0u);
    ASSERT_EQ(m.indices.size() % 3, 0u);
    for (uint32_t i : m.indices) ASSERT_LT(i, n);
    ASSERT_EQ(m.normals.size(), n);
    ASSERT_EQ(m.uvs.size(), n);
    for (const glm::vec3& normal : m.normals) EXPECT_NEAR(glm::length(normal), 1.0f, 1e-4f);

    EXPECT_EQ(OpenEdges(m), 0) << "every edge is shared by two triangles walking it both ways";
    const double volume = Volume(m);
    EXPECT_GT(volume, 0.0) << "triangles face out";
    if (s.volume > 0.0) {
        EXPECT_NEAR(volume, s.volume, s.volume * s.tolerance);
    }

    // The mean of the vertices lies inside a convex solid, however unevenly they are spread, so
    // each outward face must look away from it. In a concave solid a proper face may look towards
    // it, hence the flag.
    glm::vec3 centre(0.0f);
    for (const glm::vec3& p : m.positions) centre += p;
    centre /= static_cast<float>(n);
    for (size_t t = 0; t < m.indices.size(); t += 3) {
        const glm::vec3 face = FaceNormal(m, t);
        ASSERT_GT(glm::length(face), 0.0f) << "no degenerate triangles";
        for (int k = 0; k < 3; ++k)
            ASSERT_GT(glm::dot(face, m.normals[m.indices[t + k]]), 0.0f) << "vertex normals agree with their face";
        if (s.convex) {
            const glm::vec3 mid = (m.positions[m.indices[t]] + m.positions[m.indices[t + 1]] + m.positions[m.indices[t + 2]]) / 3.0f;
            ASSERT_GT(glm::dot(face, mid - centre), 0.0f) << "faces point away from the middle";
        }
    }
}

// The row's name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(RenderShapes, RenderMeshFactory, ::testing::ValuesIn(kSolids),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RenderMeshFactoryQuad, FacesTheCameraWithTheImageUpright) {
    const Mesh q = MeshFactory::Quad({2, 4});
    ASSERT_EQ(q.triangleCount(), 2u);
    double area = 0.0;
    for (size_t t = 0; t < q.indices.size(); t += 3) {
        const glm::vec3 f = FaceNormal(q, t);
        area += glm::length(f) / 2.0;
        EXPECT_LT(f.z, 0.0f) << "front towards -z, where the camera is";
    }
    EXPECT_NEAR(area, 8.0, 1e-6);
    // The sign of a coordinate tells which side a corner is on, which relies on the quad being
    // centred on the origin.
    for (size_t i = 0; i < q.positions.size(); ++i) {
        EXPECT_EQ(q.normals[i], glm::vec3(0, 0, -1));
        // u runs left to right, v from the top down.
        EXPECT_FLOAT_EQ(q.uvs[i].x, q.positions[i].x > 0 ? 1.0f : 0.0f);
        EXPECT_FLOAT_EQ(q.uvs[i].y, q.positions[i].y > 0 ? 0.0f : 1.0f);
    }
}

TEST(RenderMeshFactoryOutline, TriangulationCoversTheOutlineWithCounterClockwiseTriangles) {
    for (const auto& outline : {kHexagon, kEll, kStar, kComb}) {
        const std::vector<glm::vec2> p = MeshFactory::CleanOutline(outline);
        ASSERT_GE(p.size(), 3u);
        EXPECT_GT(PolygonArea(p), 0.0) << "cleaned outlines run counter-clockwise";
        const std::vector<uint32_t> tris = MeshFactory::Triangulate(p);
        // A simple polygon of n corners splits into n - 2 triangles: kEll's 6 corners give 4
        // triangles, so 12 indices.
        ASSERT_EQ(tris.size(), (p.size() - 2) * 3);
        double area = 0.0;
        for (size_t t = 0; t < tris.size(); t += 3) {
            // With each triangle's signed area positive, a flipped one cannot hide in the sum,
            // which must then match the outline's own area.
            const double a = PolygonArea({p[tris[t]], p[tris[t + 1]], p[tris[t + 2]]});
            EXPECT_GT(a, 0.0);
            area += a;
        }
        EXPECT_NEAR(area, std::abs(PolygonArea(outline)), 1e-4);
    }
}

// Of the eight corners, the repeated (1, 0), its twin on the bottom side, (0, 1) on the left side
// and the closing (0, 0) go, leaving 4. Extruded, that is 2 triangles for each of two caps and 2
// for each of four sides: 12.
TEST(RenderMeshFactoryOutline, CleaningDropsRepeatsAndCornersOnStraightSides) {
    const std::vector<glm::vec2> square = {{0, 0}, {1, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 1}, {0, 0}};
    const auto p = MeshFactory::CleanOutline(square);
    EXPECT_EQ(p.size(), 4u);
    EXPECT_EQ(MeshFactory::ExtrudePolygon(square, 1.0f).triangleCount(), 12u);
}

// The same outline is refused in two ways: ExtrudePolygon returns an empty mesh, while Build
// throws. The bow tie's two lobes wind opposite ways, so its signed area is 0.
TEST(RenderMeshFactoryOutline, UnusableOutlinesGiveNoMesh) {
    const std::vector<std::vector<glm::vec2>> bad = {
        {},
        {{0, 0}, {1, 1}},
        {{0, 0}, {1, 1}, {2, 2}},                  // on one line
        {{0, 0}, {2, 2}, {2, 0}, {0, 2}},          // a bow tie, crossing itself
        {{0, 0}, {1, 0}, {1, 0}, {0, 0}},          // repeats only
    };
    for (const auto& outline : bad) {
        EXPECT_TRUE(MeshFactory::ExtrudePolygon(outline, 1.0f).positions.empty()) << outline.size() << " corners";
        EXPECT_THROW(MeshFactory::Build({"polygon", {1, 1, 1}, 24, outline}), std::invalid_argument);
    }
}

TEST(RenderMeshFactoryData, UnknownShapeNamesItself) {
    try {
        MeshFactory::Build({"teapot"});
        FAIL() << "no exception";
    } catch (const std::invalid_argument& e) {
        EXPECT_THAT(e.what(), ::testing::HasSubstr("\"teapot\""));
    }
}

TEST(RenderMeshFactoryData, TheSameShapeSharesOneMesh) {
    const MeshShape box{"box", {1, 2, 3}};
    // Holding a keeps the first mesh alive, so its address cannot be reused by a later one and the
    // inequality checks below mean something.
    auto a = MeshFactory::Shared(box);
    auto b = MeshFactory::Shared(box);
    EXPECT_EQ(a.get(), b.get());
    EXPECT_NE(MeshFactory::Shared({"box", {1, 2, 3.5f}}).get(), a.get());
    EXPECT_NE(MeshFactory::Shared({"sphere", {1, 2, 3}}).get(), a.get());
    EXPECT_NE(MeshFactory::Shared({"sphere", {1, 1, 1}, 8}).get(), MeshFactory::Shared({"sphere", {1, 1, 1}, 12}).get());
    const MeshShape tri{"polygon", {1, 1, 1}, 24, {{0, 0}, {1, 0}, {0, 1}}};
    const MeshShape other{"polygon", {1, 1, 1}, 24, {{0, 0}, {1, 0}, {0, 2}}};
    EXPECT_NE(MeshFactory::Shared(tri).get(), MeshFactory::Shared(other).get());
    // A triangular prism: 1 triangle for each of two caps and 2 for each of three sides.
    EXPECT_EQ(MeshFactory::Shared(tri)->triangleCount(), 8u);
}

}  // namespace
