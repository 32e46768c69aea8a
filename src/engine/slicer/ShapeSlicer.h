#pragma once
#include <glm/glm.hpp>
#include <optional>
#include <vector>

namespace engine {

// A line in the gameplay plane: the points p with dot(p - point, normal) = 0.
// The negative side is the one opposite to the normal.
struct SliceLine {
    glm::vec2 point{0.0f};
    glm::vec2 normal{1.0f, 0.0f};
};

// One side of a cut collision shape.
struct ShapePiece {
    // The piece's outline as cut: convex, counter-clockwise, any number of
    // corners.
    std::vector<glm::vec2> outline;
    // Of the outline; the centroid is where the piece's mass sits.
    float area = 0.0f;
    glm::vec2 centroid{0.0f};
    // The collision shape: convex polygons of 3 to 8 corners that together
    // cover the outline (corners closer than a weld distance merged), each one
    // a polygon PolygonHull::Make accepts, as Make returns it. Empty for a
    // sliver, a piece too small to collide.
    std::vector<std::vector<glm::vec2>> parts;

    bool IsSliver() const { return parts.empty(); }
};

struct ShapePieces {
    ShapePiece negative;
    ShapePiece positive;
};

// Cuts a collision shape as a 2D outline. The cutting plane of a slice
// contains the depth axis, so it meets every extruded shape along the same
// line of the gameplay plane (LineOfPlane).
//
// Boxes, circles and capsules are first turned into convex outlines (circles
// and the capsules' round ends as inscribed regular polygons of
// kCircleSegments sides). A convex outline cut by a line gives two convex
// outlines. A piece with more than PolygonHull's eight corners is split into
// several convex parts (each one at most eight corners, sharing diagonals of
// the outline), so that the parts cover the piece exactly; a piece whose area
// is below kMinArea is a sliver and has no parts at all.
class ShapeSlicer {
public:
    // Smallest piece that still collides, in square units.
    static constexpr float kMinArea = 0.01f;
    // Sides of a full circle; a capsule's ends take half as many each.
    static constexpr int kCircleSegments = 16;
    // Corners closer to the line than this lie on it.
    static constexpr float kOnLine = 1e-4f;

    // Outlines, counter-clockwise; empty for a shape with no area. `angle`
    // in radians, counter-clockwise.
    static std::vector<glm::vec2> BoxOutline(const glm::vec2& centre, const glm::vec2& size, float angle);
    static std::vector<glm::vec2> CircleOutline(const glm::vec2& centre, float radius);
    // The capsule around the segment a-b (a circle when a and b meet).
    static std::vector<glm::vec2> CapsuleOutline(const glm::vec2& a, const glm::vec2& b, float radius);
    // The convex hull of `points`: counter-clockwise, without repeated or
    // collinear points; empty when the points enclose no area.
    static std::vector<glm::vec2> ConvexOutline(const std::vector<glm::vec2>& points);

    // The line where a plane (point and normal, in the shape's space) meets
    // z = 0; nothing when the plane is parallel to the gameplay plane or its
    // normal is zero.
    static std::optional<SliceLine> LineOfPlane(const glm::vec3& point, const glm::vec3& normal);

    // The two sides of a convex outline (its convex hull is taken first).
    // Nothing when the line does not cut it: every corner on one side or on
    // the line, a zero normal, or an outline with no area.
    static std::optional<ShapePieces> Slice(const std::vector<glm::vec2>& outline, const SliceLine& line);

    // A piece for an uncut outline (its convex hull): area, centroid and
    // parts, as for a side of a cut.
    static ShapePiece Piece(const std::vector<glm::vec2>& outline);
};

}  // namespace engine
