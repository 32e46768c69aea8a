// Cutting collision shapes as outlines: every part a polygon Box2D takes,
// the areas and the centre of mass of the whole kept, slivers without
// collision; the line where a slicing plane meets the gameplay plane.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <glm/gtc/constants.hpp>
#include <random>
#include <string>

#include "engine/physics/PolygonHull.h"
#include "engine/slicer/ShapeSlicer.h"

using engine::PolygonHull;
using engine::ShapePiece;
using engine::ShapePieces;
using engine::ShapeSlicer;
using engine::SliceLine;

namespace {

struct NamedOutline {
    std::string name;
    std::vector<glm::vec2> outline;
};

void PrintTo(const NamedOutline& o, std::ostream* os) { *os << o.name; }

std::vector<NamedOutline> Shapes() {
    return {{"Box", ShapeSlicer::BoxOutline({0.3f, -0.2f}, {1.5f, 0.7f}, 0.4f)},
            {"Circle", ShapeSlicer::CircleOutline({-1.0f, 2.0f}, 0.6f)},
            {"Capsule", ShapeSlicer::CapsuleOutline({-0.5f, 0.0f}, {0.7f, 0.4f}, 0.35f)},
            // Eight corners, given out of order: the hull is taken.
            {"Polygon", ShapeSlicer::ConvexOutline({{1, 0}, {-1, 0}, {0.7f, 0.7f}, {0, 1.2f}, {-0.7f, 0.7f},
                                                    {0.6f, -0.6f}, {0, -0.9f}, {-0.6f, -0.6f}})}};
}

double Area(const std::vector<glm::vec2>& p) { return 0.5 * PolygonHull::SignedArea2(p); }

double Perimeter(const std::vector<glm::vec2>& p) {
    double length = 0.0;
    for (size_t i = 0; i < p.size(); ++i) length += glm::length(p[(i + 1) % p.size()] - p[i]);
    return length;
}

float SideOf(const SliceLine& line, const glm::vec2& p) { return glm::dot(p - line.point, line.normal); }

// One piece: convex outline on its side, measures, and parts Box2D takes that
// cover it, or none for a sliver.
void ExpectSoundPiece(const ShapePiece& piece, const SliceLine& line, float side, const std::string& what) {
    SCOPED_TRACE(what);
    ASSERT_GE(piece.outline.size(), 3u);
    for (size_t i = 0; i < piece.outline.size(); ++i) {
        const glm::vec2 a = piece.outline[i], b = piece.outline[(i + 1) % piece.outline.size()],
                        c = piece.outline[(i + 2) % piece.outline.size()];
        EXPECT_GE((b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x), -1e-6f) << "convex at " << i;
        EXPECT_GE(side * SideOf(line, a), -ShapeSlicer::kOnLine * 1.01f) << "corner " << i;
    }
    EXPECT_NEAR(piece.area, Area(piece.outline), 1e-5);
    if (piece.area < ShapeSlicer::kMinArea) {
        EXPECT_TRUE(piece.IsSliver());
        return;
    }
    ASSERT_FALSE(piece.IsSliver());
    double parts = 0.0;
    for (const auto& part : piece.parts) {
        std::vector<glm::vec2> hull;
        std::string reason;
        ASSERT_TRUE(PolygonHull::Make(part, hull, reason)) << reason;
        EXPECT_LE(part.size(), static_cast<size_t>(PolygonHull::kMaxPoints));
        EXPECT_EQ(hull.size(), part.size());
        for (const glm::vec2& p : part) EXPECT_GE(side * SideOf(line, p), -ShapeSlicer::kOnLine * 1.01f);
        parts += Area(part);
    }
    // Merging corners closer than the weld distance loses at most a strip
    // that wide along the outline.
    EXPECT_NEAR(parts, piece.area, PolygonHull::kWeld * Perimeter(piece.outline));
    EXPECT_LE(parts, piece.area + 1e-5);
}

class ShapeSlicerShapes : public ::testing::TestWithParam<NamedOutline> {};

TEST_P(ShapeSlicerShapes, RandomCutsKeepAreaAndCentreOfMass) {
    const std::vector<glm::vec2>& outline = GetParam().outline;
    ASSERT_GE(outline.size(), 3u);
    const ShapePiece whole = ShapeSlicer::Piece(outline);
    ASSERT_FALSE(whole.IsSliver());
    glm::vec2 lo = outline.front(), hi = outline.front();
    for (const glm::vec2& p : outline) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    std::mt19937 rng(1225);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    int cuts = 0, slivers = 0;
    const int lines = 300;
    for (int i = 0; i < lines; ++i) {
        const float angle = unit(rng) * glm::two_pi<float>();
        const SliceLine line{lo + (hi - lo) * glm::vec2(unit(rng), unit(rng)), {std::cos(angle), std::sin(angle)}};
        const auto pieces = ShapeSlicer::Slice(outline, line);
        if (!pieces) continue;
        ++cuts;
        const std::string what = GetParam().name + " line " + std::to_string(i);
        ExpectSoundPiece(pieces->negative, line, -1.0f, what + " negative");
        ExpectSoundPiece(pieces->positive, line, 1.0f, what + " positive");
        slivers += pieces->negative.IsSliver() + pieces->positive.IsSliver();
        const float a = pieces->negative.area, b = pieces->positive.area;
        EXPECT_NEAR(a + b, whole.area, 1e-4f * whole.area) << what;
        const glm::vec2 centre = (a * pieces->negative.centroid + b * pieces->positive.centroid) / (a + b);
        EXPECT_NEAR(glm::length(centre - whole.centroid), 0.0f, 1e-4f) << what;
        if (HasFailure()) return;
    }
    EXPECT_GT(cuts, lines / 2);
    // Lines near the rim cut slivers off now and then; some did here.
    EXPECT_GT(slivers, 0);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ShapeSlicerShapes, ::testing::ValuesIn(Shapes()),
                         [](const auto& info) { return info.param.name; });

struct LineCase {
    std::string name;
    std::vector<glm::vec2> outline;
    SliceLine line;
    bool cuts;
    double negativeArea;
    double positiveArea;
    size_t negativeParts;  // 0: a sliver
    size_t positiveParts;
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class ShapeSlicerLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(ShapeSlicerLines, CutsAsExpected) {
    const LineCase& c = GetParam();
    const auto pieces = ShapeSlicer::Slice(c.outline, c.line);
    ASSERT_EQ(pieces.has_value(), c.cuts);
    if (!c.cuts) return;
    ExpectSoundPiece(pieces->negative, c.line, -1.0f, "negative");
    ExpectSoundPiece(pieces->positive, c.line, 1.0f, "positive");
    EXPECT_NEAR(pieces->negative.area, c.negativeArea, 1e-4);
    EXPECT_NEAR(pieces->positive.area, c.positiveArea, 1e-4);
    EXPECT_EQ(pieces->negative.parts.size(), c.negativeParts);
    EXPECT_EQ(pieces->positive.parts.size(), c.positiveParts);
}

const std::vector<glm::vec2> kUnitBox = ShapeSlicer::BoxOutline({0, 0}, {1, 1}, 0.0f);
// A 16-gon of radius 1: sixteen triangles of area sin(2 pi / 16) / 2.
const std::vector<glm::vec2> kCircle = ShapeSlicer::CircleOutline({0, 0}, 1.0f);
const double kCircleArea = 8.0 * std::sin(glm::pi<double>() / 8);
const float kHalfRoot2 = 0.70710678f;

INSTANTIATE_TEST_SUITE_P(
    Table, ShapeSlicerLines,
    ::testing::Values(
        LineCase{"Misses", kUnitBox, {{2, 0}, {1, 0}}, false, 0, 0, 0, 0},
        LineCase{"AlongAnEdge", kUnitBox, {{0.5f, 0}, {1, 0}}, false, 0, 0, 0, 0},
        LineCase{"ThroughOneCorner", kUnitBox, {{0.5f, 0.5f}, {kHalfRoot2, kHalfRoot2}}, false, 0, 0, 0, 0},
        LineCase{"ThroughTwoCorners", kUnitBox, {{0, 0}, {kHalfRoot2, -kHalfRoot2}}, true, 0.5, 0.5, 1, 1},
        LineCase{"Level", kUnitBox, {{0, 0.2f}, {0, 1}}, true, 0.7, 0.3, 1, 1},
        LineCase{"Vertical", kUnitBox, {{-0.1f, 0}, {1, 0}}, true, 0.4, 0.6, 1, 1},
        // A corner of 0.1 by 0.1 comes off: 0.005 square units, a sliver.
        LineCase{"SliverOffACorner", kUnitBox, {{0.4f, 0.5f}, {kHalfRoot2, kHalfRoot2}}, true, 0.995, 0.005, 1, 0},
        // A half circle has nine corners: two parts.
        LineCase{"CircleThroughItsCentre", kCircle, {{0, 0}, {0, 1}}, true, kCircleArea / 2, kCircleArea / 2, 2, 2}),
    [](const auto& info) { return info.param.name; });

// A whole circle or capsule has more corners than one polygon holds: several
// convex parts that cover it.
TEST(ShapeSlicer, UncutRoundShapesBecomeSeveralParts) {
    for (const auto& outline : {kCircle, ShapeSlicer::CapsuleOutline({0, -1}, {0, 1}, 0.5f)}) {
        const ShapePiece piece = ShapeSlicer::Piece(outline);
        EXPECT_GT(outline.size(), static_cast<size_t>(PolygonHull::kMaxPoints));
        ASSERT_GE(piece.parts.size(), 2u);
        EXPECT_LE(piece.parts.size(), 3u);
        double area = 0.0;
        for (const auto& part : piece.parts) {
            std::vector<glm::vec2> hull;
            std::string reason;
            EXPECT_TRUE(PolygonHull::Make(part, hull, reason)) << reason;
            area += Area(part);
        }
        EXPECT_NEAR(area, piece.area, 1e-5);
        EXPECT_NEAR(glm::length(piece.centroid), 0.0f, 1e-5f);  // both centred on the origin
    }
}

// Outlines of the shapes: corners where the shapes' sizes put them.
TEST(ShapeSlicer, OutlinesOfTheShapes) {
    const auto box = ShapeSlicer::BoxOutline({1, 2}, {2, 1}, glm::half_pi<float>());
    ASSERT_EQ(box.size(), 4u);
    EXPECT_NEAR(Area(box), 2.0, 1e-5);
    for (const glm::vec2& p : box) {
        EXPECT_NEAR(std::abs(p.x - 1), 0.5f, 1e-5f);  // turned a quarter: 1 wide, 2 high
        EXPECT_NEAR(std::abs(p.y - 2), 1.0f, 1e-5f);
    }
    const auto circle = ShapeSlicer::CircleOutline({1, 1}, 2.0f);
    ASSERT_EQ(circle.size(), static_cast<size_t>(ShapeSlicer::kCircleSegments));
    for (const glm::vec2& p : circle) EXPECT_NEAR(glm::length(p - glm::vec2(1, 1)), 2.0f, 1e-5f);
    const auto capsule = ShapeSlicer::CapsuleOutline({0, 0}, {2, 0}, 0.5f);
    ASSERT_EQ(capsule.size(), static_cast<size_t>(ShapeSlicer::kCircleSegments + 2));
    EXPECT_GT(Area(capsule), 0.0);
    for (const glm::vec2& p : capsule) {
        const float along = std::clamp(p.x, 0.0f, 2.0f);
        EXPECT_NEAR(glm::length(p - glm::vec2(along, 0)), 0.5f, 1e-5f);
    }
    EXPECT_TRUE(ShapeSlicer::BoxOutline({0, 0}, {0, 1}, 0).empty());
    EXPECT_TRUE(ShapeSlicer::CircleOutline({0, 0}, 0).empty());
    EXPECT_TRUE(ShapeSlicer::ConvexOutline({{0, 0}, {1, 1}, {2, 2}}).empty());
}

// The plane of a slice holds the depth axis; where it meets z = 0 is the
// line that cuts the shapes. A tilted plane still meets it; a level one not.
TEST(ShapeSlicer, LineWherePlaneMeetsTheGameplayPlane) {
    struct Case {
        glm::vec3 point, normal;
        bool meets;
        glm::vec2 onLine;
    };
    for (const Case& c : {Case{{1, 2, 5}, {2, 0, 0}, true, {1, 7}}, Case{{0, 0, 1}, {1, 0, 1}, true, {1, -3}},
                          Case{{3, 3, 0}, {1, 1, 0}, true, {6, 0}}, Case{{0, 0, 0}, {0, 0, 1}, false, {}},
                          Case{{0, 0, 0}, {0, 0, 0}, false, {}}}) {
        const auto line = ShapeSlicer::LineOfPlane(c.point, c.normal);
        ASSERT_EQ(line.has_value(), c.meets);
        if (!line) continue;
        EXPECT_NEAR(glm::length(line->normal), 1.0f, 1e-6f);
        EXPECT_NEAR(SideOf(*line, c.onLine), 0.0f, 1e-5f);
        // Points of the plane at z = 0 are on the line, on either side alike.
        const glm::vec3 n = glm::normalize(c.normal);
        const glm::vec2 beside = line->point + line->normal;
        EXPECT_NEAR(SideOf(*line, beside), glm::dot(glm::vec3(beside, 0) - c.point, n) / glm::length(glm::vec2(n)),
                    1e-5f);
    }
}

}  // namespace
