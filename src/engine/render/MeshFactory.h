#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/MeshShape.h"

namespace engine {

// Builds the procedural meshes of MeshShape: closed solids (the quad aside)
// with outward normals and texture coordinates, triangles wound as Mesh.h says.
class MeshFactory {
public:
    static Mesh Box(const glm::vec3& size);
    // In the plane z = 0, facing -z (towards a camera looking along +z).
    static Mesh Quad(const glm::vec2& size);
    static Mesh Sphere(float diameter, int segments);
    // Along y; `height` is the total height, caps included (at least the diameter).
    static Mesh Capsule(float diameter, float height, int segments);
    static Mesh Cylinder(float diameter, float height, int segments);
    // A simple polygon (convex or concave, either winding) extruded over
    // `depth` centred on z = 0. Empty when the outline has fewer than three
    // distinct corners, no area, or crosses itself.
    static Mesh ExtrudePolygon(const std::vector<glm::vec2>& outline, float depth);

    // Ear clipping of a simple polygon given counter-clockwise without
    // repeated or collinear corners: three indices into `outline` per
    // triangle, each counter-clockwise. Empty when no triangulation is found.
    static std::vector<uint32_t> Triangulate(const std::vector<glm::vec2>& outline);
    // The outline without repeated and collinear corners, counter-clockwise.
    static std::vector<glm::vec2> CleanOutline(const std::vector<glm::vec2>& outline);

    // The mesh of a data shape. Throws std::invalid_argument for an unknown
    // shape name or a polygon that cannot be built.
    static Mesh Build(const MeshShape& shape);
    // One mesh per distinct shape, shared by all its users while any holds
    // it. Shared meshes are read-only by convention: copy one to change it.
    static std::shared_ptr<Mesh> Shared(const MeshShape& shape);
};

}  // namespace engine
