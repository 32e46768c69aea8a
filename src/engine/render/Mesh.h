#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace engine {

// Triangles with per-vertex positions (object space), normals, texture
// coordinates and colours. Writers change the arrays and call MarkChanged();
// the renderer uploads a mesh again when its version moved.
struct Mesh {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<glm::vec4> colors;    // empty: white
    std::vector<uint32_t> indices;    // three per triangle

    uint64_t version() const { return version_; }
    void MarkChanged() { ++version_; }
    void Clear() {
        positions.clear();
        normals.clear();
        uvs.clear();
        colors.clear();
        indices.clear();
        MarkChanged();
    }
    size_t vertexCount() const { return positions.size(); }
    size_t triangleCount() const { return indices.size() / 3; }

private:
    uint64_t version_ = 1;
};

}  // namespace engine
