#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/render/Mesh.h"

namespace engine {

// A tube kept as its rings rather than as its vertices: the shape of every
// vertex (which ring it follows and where it sits in that ring's frame), set
// once for a count of rings, sides and caps, and the rings themselves (centre,
// frame, radius, colour in the world), set every time the tube moves. The GL
// renderer uploads the shape once and only the rings each frame, and places
// the vertices on them as it draws; the mesh of the same vertices is written
// out (Bake) only when someone reads it.
//
// A vertex at `offset` (in radii, along the ring's normal n, binormal
// b = direction x normal and direction d) of ring i lies at
//     centre_i + (n_i offset.x + b_i offset.y + d_i offset.z) radius_i
// with the normal n_i normal.x + b_i normal.y + d_i normal.z, and the ring's
// colour. Skin() is that placement; the renderer's tube shader is the same.
class TubeRings {
public:
    // Four RGBA float texels, as the renderer reads them.
    struct Ring {
        glm::vec3 centre{0.0f};
        float radius = 0.0f;
        glm::vec3 normal{0.0f, 0.0f, 1.0f};  // unit, perpendicular to direction
        float v = 0.0f;                      // texture v here
        glm::vec3 direction{1.0f, 0.0f, 0.0f};
        float unused = 0.0f;
        glm::vec4 color{1.0f};
    };
    struct Vertex {
        glm::vec3 offset{0.0f};  // from the ring's centre, in radii, in its frame
        float ring = 0.0f;       // the ring it follows (a whole number)
        glm::vec3 normal{0.0f};  // in the ring's frame
        float vAlong = 0.0f;     // share of the ring's v in its texture v
        glm::vec2 uv{0.0f};      // the fixed part of its texture coordinate
        float vPerRadius = 0.0f; // texture v added per world unit of the ring's radius
        float unused = 0.0f;
    };

    // The shape (its triangles are indices()); call ShapeChanged after changing it.
    std::vector<Vertex> vertices;
    std::vector<Ring> rings;

    TubeRings() = default;
    TubeRings(const TubeRings&) = delete;
    TubeRings& operator=(const TubeRings&) = delete;

    // The vertices' triangles, kept in the mesh (written when the shape changes).
    std::vector<uint32_t>& indices() { return mesh_->indices; }
    const std::vector<uint32_t>& indices() const { return mesh_->indices; }
    // The shape changed (vertices or indices); the rings need not have.
    void ShapeChanged();
    // The rings moved, measured with the tube's object at `pose` (its local
    // to world matrix): the baked mesh is in that object's space.
    void RingsChanged(const glm::mat4& pose);

    uint64_t shapeVersion() const { return shapeVersion_; }
    uint64_t ringsVersion() const { return ringsVersion_; }
    const glm::mat4& pose() const { return pose_; }
    // How many rings the vertices reach (1 + the highest ring of any vertex).
    size_t ringsNeeded() const { return ringsNeeded_; }
    // Whether the rings are enough for the vertices.
    bool complete() const { return rings.size() >= ringsNeeded_; }

    // Where a vertex of `ring` lies in the world, and its normal (not normalised).
    static void Skin(const Vertex& vertex, const Ring& ring, glm::vec3* position, glm::vec3* normal);

    // The mesh of these vertices, in the pose's space, written now if the
    // rings or the shape moved since it last was. Its version moves with
    // every change of either, written or not.
    const std::shared_ptr<Mesh>& Bake();
    // The mesh as it stands, written or not (for comparing which mesh a renderer holds).
    const std::shared_ptr<Mesh>& unbakedMesh() const { return mesh_; }
    // Times the mesh was written.
    uint64_t bakes() const { return bakes_; }

private:
    std::shared_ptr<Mesh> mesh_ = std::make_shared<Mesh>();
    glm::mat4 pose_{1.0f};
    uint64_t shapeVersion_ = 1;
    uint64_t ringsVersion_ = 1;
    uint64_t bakedShape_ = 0;
    uint64_t bakedRings_ = 0;
    uint64_t bakes_ = 0;
    size_t ringsNeeded_ = 0;
};

}  // namespace engine
