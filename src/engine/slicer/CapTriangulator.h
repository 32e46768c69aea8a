#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace engine {

// Fills the cut face of a sliced mesh: closed loops of points in the cut
// plane, given as 2D coordinates, become triangles (ear clipping; holes are
// joined to their outline by a bridge first).
//
// A loop that winds counter-clockwise is an outline, one that winds clockwise
// is a hole, and a hole belongs to the smallest outline around it. Several
// outlines, concave ones included, may be given at once.
//
// The result always closes the loops: every loop edge is the edge of exactly
// one triangle, walked in the loop's direction, and every other triangle edge
// is shared by two triangles walking it in opposite directions. When the
// points are too poor for a clean ear (near-duplicates, crossings), the best
// corner is cut anyway rather than leaving a gap.
class CapTriangulator {
public:
    // `loops` hold indices into `points`, each loop at least three corners
    // long (shorter ones are skipped). Returns three indices into `points` per
    // triangle, counter-clockwise for outlines (clockwise for a hole that no
    // outline holds, which is filled on its own).
    static std::vector<uint32_t> Fill(const std::vector<glm::vec2>& points,
                                      const std::vector<std::vector<uint32_t>>& loops);

    // Twice the signed area of a loop (positive when counter-clockwise).
    static double SignedArea2(const std::vector<glm::vec2>& points, const std::vector<uint32_t>& loop);
};

}  // namespace engine
