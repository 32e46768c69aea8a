#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace engine {

// Checks polygon and outline points before they reach Box2D, which stops the
// process on a degenerate polygon.
class PolygonHull {
public:
    // Points closer than this are one point.
    static constexpr float kWeld = 0.005f;
    // Smallest polygon area kept.
    static constexpr float kMinArea = 1e-5f;
    static constexpr int kMaxPoints = 8;

    // The convex hull of `points`, counter-clockwise, welded, without
    // collinear points. False, with the reason, when it is not a polygon Box2D
    // takes: fewer than 3 or more than 8 corners, no area, or non-finite values.
    // `dropped` counts input points that are not corners of the hull (besides
    // duplicates): a concave outline or points on an edge.
    static bool Make(const std::vector<glm::vec2>& points, std::vector<glm::vec2>& hull, std::string& reason,
                     int* dropped = nullptr);
    // An outline (open, or closed when `loop`): at least 2 points (3 for a
    // loop), finite, no two consecutive points closer than kWeld (a loop may
    // repeat its first point at the end; that copy is dropped).
    static bool CheckOutline(std::vector<glm::vec2>& points, bool loop, std::string& reason);
    // Twice the signed area (positive when counter-clockwise).
    static float SignedArea2(const std::vector<glm::vec2>& points);
};

}  // namespace engine
