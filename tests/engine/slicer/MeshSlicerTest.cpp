// Cutting meshes: both pieces closed, on their own side, with the volume of
// the whole; caps facing out of their piece, attributes carried across the
// cut; the plane through corners, edges and faces of the mesh exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <glm/gtc/constants.hpp>
#include <random>
#include <string>

#include "SlicerMeshes.h"
#include "engine/render/MeshFactory.h"
#include "engine/slicer/MeshSlicer.h"

using engine::Mesh;
using engine::MeshFactory;
using engine::MeshPieces;
using engine::MeshSlicer;
using namespace slicer_test;

namespace {

struct NamedMesh {
    std::string name;
    std::function<Mesh()> make;
};

void PrintTo(const NamedMesh& m, std::ostream* os) { *os << m.name; }

// An L: a 3 by 1 foot and a 1 by 3 upright, 1 deep.
Mesh LShape() { return MeshFactory::ExtrudePolygon({{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}}, 1.0f); }
// A U: two arms 1 wide and 3 high on a base 1 high, 3 wide, 1 deep.
Mesh UShape() { return MeshFactory::ExtrudePolygon({{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}, 1.0f); }

std::vector<NamedMesh> Solids() {
    return {{"Box", [] { return MeshFactory::Box({1.2f, 0.8f, 0.6f}); }},
            {"Cylinder", [] { return MeshFactory::Cylinder(1.0f, 1.6f, 24); }},
            {"Sphere", [] { return MeshFactory::Sphere(1.0f, 24); }},
            {"Capsule", [] { return MeshFactory::Capsule(0.8f, 2.0f, 16); }},
            {"L", LShape},
            {"U", UShape},
            {"Frame", Frame}};
}

void Bounds(const Mesh& m, glm::vec3& lo, glm::vec3& hi) {
    lo = hi = m.positions.front();
    for (const glm::vec3& p : m.positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
}

// How far beyond the plane a piece may reach: the distance within which the
// slicer takes a corner to be on the plane.
float SnapOf(const Mesh& m) {
    glm::vec3 lo, hi;
    Bounds(m, lo, hi);
    return MeshSlicer::kSnap * std::max(1.0f, glm::length(hi - lo)) * 1.01f;
}

bool Finite(const glm::vec3& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// Everything a piece must be: well formed, closed, with volume, on its side
// of the plane, capped by a face looking out of it, and when `shapely`
// without degenerate triangles (a corner nearer to the line through the other
// two than a millionth of the longest side). Pieces cut again and again can
// hold wedges thinner than float positions resolve; for them only triangles
// on a repeated corner count as degenerate.
void ExpectSoundPiece(const Mesh& m, const glm::vec3& point, const glm::vec3& normal, float side, float snap,
                      const std::string& what, bool shapely = true) {
    SCOPED_TRACE(what);
    ASSERT_FALSE(m.indices.empty());
    ASSERT_EQ(m.indices.size() % 3, 0u);
    for (uint32_t i : m.indices) ASSERT_LT(i, m.positions.size());
    ASSERT_EQ(m.normals.size(), m.positions.size());
    ASSERT_EQ(m.uvs.size(), m.positions.size());
    const glm::vec3 n = glm::normalize(normal);
    for (size_t i = 0; i < m.positions.size(); ++i) {
        ASSERT_TRUE(Finite(m.positions[i]));
        ASSERT_TRUE(Finite(m.normals[i]));
        ASSERT_TRUE(std::isfinite(m.uvs[i].x) && std::isfinite(m.uvs[i].y));
        EXPECT_NEAR(glm::length(m.normals[i]), 1.0f, 1e-4f);
        // Never beyond the plane by more than the snap distance.
        EXPECT_GE(side * glm::dot(m.positions[i] - point, n), -snap) << "vertex " << i;
    }
    for (size_t t = 0; t < m.indices.size(); t += 3) {
        const glm::vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]], c = m.positions[m.indices[t + 2]];
        if (shapely) {
            const float longest = std::max({glm::length(b - a), glm::length(c - b), glm::length(a - c)});
            EXPECT_GT(glm::length(glm::cross(b - a, c - a)), 1e-6f * longest * longest) << "triangle " << t / 3;
        } else {
            EXPECT_TRUE(a != b && b != c && c != a) << "triangle " << t / 3;
        }
    }
    EXPECT_EQ(BadEdges(m), 0);
    EXPECT_GT(Volume(m), 0.0);
    // The cap looks out of its piece: against the side it lies on.
    EXPECT_GT(AreaFacing(m, -side * n), 0.0);
}

struct Cut {
    glm::vec3 point;
    glm::vec3 normal;
};

Cut RandomCut(std::mt19937& rng, const Mesh& m, bool containsDepth) {
    glm::vec3 lo, hi;
    Bounds(m, lo, hi);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const glm::vec3 centre = (lo + hi) * 0.5f, half = (hi - lo) * 0.5f;
    const glm::vec3 point = centre + half * 0.9f * glm::vec3(2 * unit(rng) - 1, 2 * unit(rng) - 1, 2 * unit(rng) - 1);
    if (containsDepth) {
        const float a = unit(rng) * glm::two_pi<float>();
        return {point, {std::cos(a), std::sin(a), 0.0f}};
    }
    std::normal_distribution<float> gauss;
    glm::vec3 n(gauss(rng), gauss(rng), gauss(rng));
    if (glm::length(n) < 1e-3f) n = {1, 0, 0};
    return {point, n};
}

class MeshSlicerSolids : public ::testing::TestWithParam<NamedMesh> {};

// A few hundred planes through each solid, most of them as slices make them
// (containing the depth axis), some tilted every way.
TEST_P(MeshSlicerSolids, RandomCutsGiveTwoClosedPiecesWithTheWholeVolume) {
    const Mesh mesh = GetParam().make();
    ASSERT_EQ(BadEdges(mesh), 0);
    const double whole = Volume(mesh);
    ASSERT_GT(whole, 0.0);
    std::mt19937 rng(20261225);
    int cuts = 0;
    const int planes = 300;
    for (int i = 0; i < planes; ++i) {
        const Cut cut = RandomCut(rng, mesh, i % 4 != 3);
        const auto pieces = MeshSlicer::Slice(mesh, cut.point, cut.normal);
        if (!pieces) continue;
        ++cuts;
        const std::string what = GetParam().name + " plane " + std::to_string(i);
        ExpectSoundPiece(pieces->negative, cut.point, cut.normal, -1.0f, SnapOf(mesh), what + " negative");
        ExpectSoundPiece(pieces->positive, cut.point, cut.normal, 1.0f, SnapOf(mesh), what + " positive");
        EXPECT_NEAR(Volume(pieces->negative) + Volume(pieces->positive), whole, 1e-4 * whole) << what;
        // The two caps are the same face seen from its two sides (unless
        // faces of the mesh lie along the plane too).
        if (AreaFacing(mesh, cut.normal) == 0.0 && AreaFacing(mesh, -cut.normal) == 0.0) {
            EXPECT_NEAR(AreaFacing(pieces->negative, cut.normal), AreaFacing(pieces->positive, -cut.normal),
                        1e-3 * std::cbrt(whole) * std::cbrt(whole))
                << what;
        }
        if (HasFailure()) return;
    }
    // The planes pass through points of the bounds, so most of them cut.
    EXPECT_GT(cuts, planes * 6 / 10);
}

// A piece cut, and a piece of that piece cut twice more: every piece stays
// closed and together they keep the volume.
TEST_P(MeshSlicerSolids, PiecesCutThreeTimesStayClosed) {
    const Mesh mesh = GetParam().make();
    const double whole = Volume(mesh);
    std::mt19937 rng(7);
    int sequences = 0;
    for (int s = 0; s < 40; ++s) {
        std::vector<Mesh> done;
        Mesh current = mesh;
        int cuts = 0;
        for (int attempt = 0; attempt < 30 && cuts < 3; ++attempt) {
            const Cut cut = RandomCut(rng, current, attempt % 3 != 2);
            auto pieces = MeshSlicer::Slice(current, cut.point, cut.normal);
            if (!pieces) continue;
            ++cuts;
            ExpectSoundPiece(pieces->negative, cut.point, cut.normal, -1.0f, SnapOf(current),
                             "negative of cut " + std::to_string(cuts), cuts == 1);
            ExpectSoundPiece(pieces->positive, cut.point, cut.normal, 1.0f, SnapOf(current),
                             "positive of cut " + std::to_string(cuts), cuts == 1);
            // Go on with the larger piece.
            const bool keepNegative = Volume(pieces->negative) >= Volume(pieces->positive);
            done.push_back(keepNegative ? std::move(pieces->positive) : std::move(pieces->negative));
            current = keepNegative ? std::move(pieces->negative) : std::move(pieces->positive);
        }
        if (HasFailure()) return;
        if (cuts < 3) continue;
        ++sequences;
        double total = Volume(current);
        for (const Mesh& m : done) total += Volume(m);
        EXPECT_NEAR(total, whole, 1e-4 * whole) << "sequence " << s;
    }
    EXPECT_GT(sequences, 30);
}

INSTANTIATE_TEST_SUITE_P(Meshes, MeshSlicerSolids, ::testing::ValuesIn(Solids()),
                         [](const auto& info) { return info.param.name; });

struct PlaneCase {
    std::string name;
    std::function<Mesh()> make;
    glm::vec3 point;
    glm::vec3 normal;
    bool cuts;
    double negativeVolume;  // expected when it cuts
    double positiveVolume;
    double negativeFacing;  // area of each piece facing out of it along the plane: its cap,
    double positiveFacing;  // and faces of the mesh that lie in the plane
};

void PrintTo(const PlaneCase& c, std::ostream* os) { *os << c.name; }

class MeshSlicerPlanes : public ::testing::TestWithParam<PlaneCase> {};

TEST_P(MeshSlicerPlanes, CutsAsExpected) {
    const PlaneCase& c = GetParam();
    const Mesh mesh = c.make();
    const auto pieces = MeshSlicer::Slice(mesh, c.point, c.normal);
    ASSERT_EQ(pieces.has_value(), c.cuts);
    if (!c.cuts) return;
    ExpectSoundPiece(pieces->negative, c.point, c.normal, -1.0f, SnapOf(mesh), "negative");
    ExpectSoundPiece(pieces->positive, c.point, c.normal, 1.0f, SnapOf(mesh), "positive");
    EXPECT_NEAR(Volume(pieces->negative), c.negativeVolume, 1e-4);
    EXPECT_NEAR(Volume(pieces->positive), c.positiveVolume, 1e-4);
    EXPECT_NEAR(AreaFacing(pieces->negative, c.normal), c.negativeFacing, 1e-4);
    EXPECT_NEAR(AreaFacing(pieces->positive, -c.normal), c.positiveFacing, 1e-4);
}

Mesh Cube2() { return MeshFactory::Box({2, 2, 2}); }

INSTANTIATE_TEST_SUITE_P(
    Table, MeshSlicerPlanes,
    ::testing::Values(
        PlaneCase{"MissesTheMesh", Cube2, {3, 0, 0}, {1, 0, 0}, false, 0, 0, 0, 0},
        PlaneCase{"TouchesAFaceOnly", Cube2, {1, 0, 0}, {1, 0, 0}, false, 0, 0, 0, 0},
        PlaneCase{"TouchesAnEdgeOnly", Cube2, {1, 1, 0}, {1, 1, 0}, false, 0, 0, 0, 0},
        PlaneCase{"TouchesACornerOnly", Cube2, {1, 1, 1}, {1, 1, 1}, false, 0, 0, 0, 0},
        PlaneCase{"ZeroNormal", Cube2, {0, 0, 0}, {0, 0, 0}, false, 0, 0, 0, 0},
        PlaneCase{"Level", [] { return MeshFactory::Box({1, 2, 1}); }, {0, 0.3f, 0}, {0, 1, 0}, true, 1.3, 0.7, 1.0, 1.0},
        PlaneCase{"Vertical", [] { return MeshFactory::Box({2, 1, 1}); }, {0.1f, 0, 0}, {1, 0, 0}, true, 1.1, 0.9, 1.0, 1.0},
        // Along two opposite edges of the cube, corners included.
        PlaneCase{"ThroughTwoEdges", Cube2, {0, 0, 0}, {1, -1, 0}, true, 4.0, 4.0, 4.0 * std::sqrt(2.0), 4.0 * std::sqrt(2.0)},
        // Through one edge (at x = y = 1) and across the face x = -1.
        PlaneCase{"ThroughOneEdge", Cube2, {1, 1, 0}, {1, -2, 0}, true, 2.0, 6.0, 2.0 * std::sqrt(5.0), 2.0 * std::sqrt(5.0)},
        // Through three corners: a corner tetrahedron comes off.
        PlaneCase{"ThroughThreeCorners", Cube2, {1, 1, -1}, {1, 1, 1}, true, 8.0 - 4.0 / 3.0, 4.0 / 3.0,
                  std::sqrt(3.0) * 2.0, std::sqrt(3.0) * 2.0},
        // The inner face of the L's foot lies in the plane: it stays with the
        // foot, whose top is that face and the cap beside it.
        PlaneCase{"AlongAnInnerFace", LShape, {0, 1, 0}, {0, 1, 0}, true, 3.0, 2.0, 3.0, 1.0},
        // Across both arms of the U: two loops, one piece in two parts; the
        // floor between the arms faces up too.
        PlaneCase{"AcrossTwoArms", UShape, {0, 2, 0}, {0, 1, 0}, true, 5.0, 2.0, 3.0, 2.0},
        // Across the frame's depth: a cap with a hole in it.
        PlaneCase{"CapWithAHole", Frame, {0, 0, 0.1f}, {0, 0, 1}, true, 7.2, 4.8, 12.0, 12.0}),
    [](const auto& info) { return info.param.name; });

// The capsule's hemispheres meet its body at rings of corners that lie in a
// level plane through the top ring.
TEST(MeshSlicer, LevelCutThroughARingOfCorners) {
    const Mesh capsule = MeshFactory::Capsule(1.0f, 3.0f, 16);
    const double whole = Volume(capsule);
    const auto pieces = MeshSlicer::Slice(capsule, {0, 1.0f, 0}, {0, 1, 0});
    ASSERT_TRUE(pieces);
    ExpectSoundPiece(pieces->negative, {0, 1, 0}, {0, 1, 0}, -1.0f, SnapOf(capsule), "negative");
    ExpectSoundPiece(pieces->positive, {0, 1, 0}, {0, 1, 0}, 1.0f, SnapOf(capsule), "positive");
    EXPECT_NEAR(Volume(pieces->negative) + Volume(pieces->positive), whole, 1e-5);
    // Above the ring: the hemisphere as it was (16 triangles at the pole, 32
    // in each of three bands) and a cap of 14 triangles filling the ring.
    EXPECT_EQ(pieces->positive.triangleCount(), 16u + 3u * 32u + 14u);
    // The cap is the ring's polygon: 16 sides of radius 0.5.
    EXPECT_NEAR(AreaFacing(pieces->positive, {0, -1, 0}), 0.5 * 16 * 0.25 * std::sin(glm::two_pi<double>() / 16), 1e-4);
}

// Normals, texture coordinates and colours are interpolated along the cut
// edges; cap corners take the colour of the cut there and texture
// coordinates that measure the cap in mesh units.
TEST(MeshSlicer, CarriesAttributesAcrossTheCut) {
    Mesh box = MeshFactory::Box({2, 1, 1});
    auto colourAt = [](const glm::vec3& p) { return glm::vec4(p * 0.2f + 0.5f, 1.0f); };
    for (const glm::vec3& p : box.positions) box.colors.push_back(colourAt(p));
    const float scale = 2.0f;
    const glm::vec3 point(0.3f, 0, 0), normal(1, 1, 0);
    const auto pieces = MeshSlicer::Slice(box, point, normal, scale);
    ASSERT_TRUE(pieces);
    const glm::vec3 n = glm::normalize(normal);
    for (const Mesh* m : {&pieces->negative, &pieces->positive}) {
        ASSERT_EQ(m->colors.size(), m->positions.size());
        const glm::vec3 capNormal = m == &pieces->negative ? n : -n;
        std::vector<size_t> cap;
        for (size_t i = 0; i < m->positions.size(); ++i) {
            // Colours are linear in position on the box, so any mix is too.
            const glm::vec4 expected = colourAt(m->positions[i]);
            EXPECT_NEAR(glm::length(m->colors[i] - expected), 0.0f, 1e-5f) << i;
            if (glm::length(m->normals[i] - capNormal) < 1e-5f) cap.push_back(i);
            else {
                // Side corners keep a box face's normal, an axis.
                const glm::vec3 a = glm::abs(m->normals[i]);
                EXPECT_NEAR(std::max({a.x, a.y, a.z}), 1.0f, 1e-5f) << i;
                // and their texture coordinates stay within the face's.
                EXPECT_GE(m->uvs[i].x, -1e-5f);
                EXPECT_LE(m->uvs[i].x, 1.0f + 1e-5f);
            }
        }
        ASSERT_GE(cap.size(), 4u);
        for (size_t i : cap) {
            EXPECT_NEAR(glm::dot(m->positions[i] - point, n), 0.0f, 1e-5f);
            for (size_t j : cap)
                EXPECT_NEAR(glm::length(m->uvs[i] - m->uvs[j]), scale * glm::length(m->positions[i] - m->positions[j]),
                            1e-4f);
        }
    }
}

// A mesh without normals or colours gives pieces without them.
TEST(MeshSlicer, KeepsMissingArraysMissing) {
    Mesh box = MeshFactory::Box({1, 1, 1});
    box.normals.clear();
    box.uvs.clear();
    const auto pieces = MeshSlicer::Slice(box, {0, 0, 0}, {1, 0.5f, 0});
    ASSERT_TRUE(pieces);
    for (const Mesh* m : {&pieces->negative, &pieces->positive}) {
        EXPECT_TRUE(m->normals.empty());
        EXPECT_TRUE(m->uvs.empty());
        EXPECT_TRUE(m->colors.empty());
        EXPECT_EQ(BadEdges(*m), 0);
    }
    EXPECT_NEAR(Volume(pieces->negative) + Volume(pieces->positive), 1.0, 1e-5);
}

// The cap's axes: in the plane, right-handed with the normal; for a plane
// containing the depth axis, along the cut line and the depth axis.
TEST(MeshSlicer, CapAxesSpanThePlane) {
    for (const glm::vec3 normal : {glm::vec3(1, 0, 0), glm::vec3(0.6f, -0.8f, 0), glm::vec3(0, 0, 1), glm::vec3(1, 2, 3)}) {
        glm::vec3 u, v;
        MeshSlicer::CapAxes(normal, u, v);
        const glm::vec3 n = glm::normalize(normal);
        EXPECT_NEAR(glm::length(glm::cross(u, v) - n), 0.0f, 1e-5f);
        EXPECT_NEAR(glm::dot(u, n), 0.0f, 1e-6f);
        if (normal.z == 0.0f) {
            EXPECT_NEAR(u.z, 0.0f, 1e-6f);
            EXPECT_NEAR(v.z, 1.0f, 1e-6f);
        }
    }
}

}  // namespace
