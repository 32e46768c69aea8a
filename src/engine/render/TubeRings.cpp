/*
 * Turns rings and ring-relative vertices into a mesh on demand. ShapeChanged and RingsChanged
 * raise version counters and mark the mesh changed at once, while Bake writes it only if a counter
 * differs from the one it last wrote. Editing the vertices or rings without the matching call
 * therefore leaves the old mesh standing.
 */
#include "engine/render/TubeRings.h"

#include <algorithm>

namespace engine {

static_assert(sizeof(TubeRings::Ring) == 4 * sizeof(glm::vec4), "a ring is four texels");
static_assert(sizeof(TubeRings::Vertex) == 12 * sizeof(float), "the renderer uploads vertices as they are");

void TubeRings::ShapeChanged() {
    ++shapeVersion_;
    ringsNeeded_ = 0;
    // Highest ring index plus one: vertices on rings 0 to 7 need 8 rings, and no vertices need
    // none.
    for (const Vertex& v : vertices) ringsNeeded_ = std::max(ringsNeeded_, static_cast<size_t>(v.ring) + 1);
    mesh_->MarkChanged();
}

void TubeRings::RingsChanged(const glm::mat4& pose) {
    ++ringsVersion_;
    pose_ = pose;
    mesh_->MarkChanged();
}

void TubeRings::Skin(const Vertex& vertex, const Ring& ring, glm::vec3* position, glm::vec3* normal) {
    const glm::vec3 b = glm::cross(ring.direction, ring.normal);
    const glm::vec3& o = vertex.offset;
    const glm::vec3& q = vertex.normal;
    *position = ring.centre + (ring.normal * o.x + b * o.y + ring.direction * o.z) * ring.radius;
    *normal = ring.normal * q.x + b * q.y + ring.direction * q.z;
}

const std::shared_ptr<Mesh>& TubeRings::Bake() {
    // The baked counters start at 0 and the versions at 1, so the first call always writes.
    if (bakedShape_ == shapeVersion_ && bakedRings_ == ringsVersion_) return mesh_;
    bakedShape_ = shapeVersion_;
    bakedRings_ = ringsVersion_;
    ++bakes_;
    Mesh& m = *mesh_;
    // Rings too few for the shape (never, from the tube generator): nothing to draw.
    const size_t count = complete() ? vertices.size() : 0;
    m.positions.resize(count);
    m.normals.resize(count);
    m.uvs.resize(count);
    m.colors.resize(count);

    // World rings into the pose's space.
    const bool identity = pose_ == glm::mat4(1.0f);
    const glm::mat4 toLocal = identity ? glm::mat4(1.0f) : glm::inverse(pose_);
    // Normals take the inverse transpose of toLocal, which is the pose's own transpose; this keeps
    // them perpendicular under uneven scale but changes their length, hence the normalize below.
    const glm::mat3 normalToLocal = glm::transpose(glm::mat3(pose_));
    for (size_t i = 0; i < count; ++i) {
        const Vertex& v = vertices[i];
        const Ring& r = rings[static_cast<size_t>(v.ring)];
        glm::vec3 p, n;
        Skin(v, r, &p, &n);
        if (identity) {
            m.positions[i] = p;
            m.normals[i] = n;
        } else {
            m.positions[i] = glm::vec3(toLocal * glm::vec4(p, 1.0f));
            m.normals[i] = glm::normalize(normalToLocal * n);
        }
        m.uvs[i] = {v.uv.x, v.uv.y + v.vAlong * r.v + v.vPerRadius * r.radius};
        m.colors[i] = r.color;
    }
    return mesh_;
}

}  // namespace engine
