#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace engine {

// A procedural shape given in data: {"shape": "box", "size": [1, 1, 1]}.
// Every shape is centred on its object's origin.
//   box       size = extents in x, y, z
//   quad      size.x, size.y in the plane z = 0, facing the camera (-z)
//   sphere    diameter size.x
//   capsule   diameter size.x, total height size.y along y
//   cylinder  diameter size.x, height size.y along y
//   polygon   outline `points` (convex or concave, either winding) scaled by
//             size.x, size.y, extruded over the depth size.z centred on z = 0
struct MeshShape {
    std::string shape;             // "" (no mesh), or one of the names above
    glm::vec3 size{1.0f};
    int segments = 24;             // around, for the round shapes
    std::vector<glm::vec2> points; // polygon outline

    template <class F>
    static void Reflect(F& f) {
        f("shape", &MeshShape::shape);
        f("size", &MeshShape::size);
        f("segments", &MeshShape::segments);
        f("points", &MeshShape::points);
    }
};

}  // namespace engine
