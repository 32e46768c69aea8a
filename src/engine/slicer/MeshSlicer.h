#pragma once
#include <glm/glm.hpp>
#include <optional>

#include "engine/render/Mesh.h"

namespace engine {

// The two closed pieces of a cut mesh: `negative` on the side of the plane
// opposite to its normal, `positive` on the side the normal points to.
struct MeshPieces {
    Mesh negative;
    Mesh positive;
};

// Cuts a mesh by a plane into two pieces, each closed again by a flat cap.
//
// Triangles that cross the plane are split; the new corners take positions,
// normals, texture coordinates and colours interpolated along the cut edge.
// The open edges each piece has on the plane are joined into loops and
// filled (concave loops, several loops and holes included). A cap faces out
// of its piece (the plane's normal for the negative piece, its opposite for
// the positive one); its texture coordinates are the cap's own 2D
// coordinates in mesh units (see CapAxes), times `capUvScale`, and its
// colours those of the cut edge at the same place.
//
// Corners are shared by position: corners at the same place are one corner
// of the surface even when they carry different normals or texture
// coordinates (a box's corners, a seam). A closed input (every edge shared by
// two triangles walking it in opposite directions) gives closed pieces, and
// the pieces can be cut again.
//
// Corners closer to the plane than kSnap times the mesh's size (the diagonal
// of its bounds, at least 1) count as lying on it. The arrays the input has
// (normals, texture coordinates, colours) the pieces have; one the input lacks
// stays empty.
class MeshSlicer {
public:
    static constexpr float kSnap = 1e-4f;

    // Nothing when the plane does not cut the mesh (it misses it, or only
    // touches it along a face, an edge or a corner), when the normal is zero
    // or not finite, or when the mesh's indices do not fit its positions.
    // `point` and `normal` are in the mesh's space; the normal need not be
    // of unit length.
    static std::optional<MeshPieces> Slice(const Mesh& mesh, const glm::vec3& point, const glm::vec3& normal,
                                           float capUvScale = 1.0f);

    // The cap's 2D axes for a plane normal: unit vectors u and v in the plane
    // with cross(u, v) = normal. For a plane that contains the depth axis,
    // u lies in the gameplay plane along the cut line and v is +z.
    static void CapAxes(const glm::vec3& normal, glm::vec3& u, glm::vec3& v);
};

}  // namespace engine
