#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <utility>
#include <vector>

namespace engine {

// Triangles with per-vertex positions (object space), normals, texture
// coordinates and colours. Writers change the arrays and call MarkChanged();
// the renderer uploads a mesh again when its version moved. A triangle's
// front is the side its corners wind counter-clockwise around (the normal by
// the right-hand rule, cross(b - a, c - a), points out of a closed mesh); the
// renderer culls back faces unless the MeshRenderer is double-sided.
struct Mesh {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;    // empty: flat, from the triangles
    std::vector<glm::vec2> uvs;        // v from the top of the image
    std::vector<glm::vec4> colors;     // empty: white
    std::vector<uint32_t> indices;     // three per triangle

    Mesh() = default;
    Mesh(const Mesh&) = default;
    Mesh(Mesh&&) = default;
    // Overwriting a mesh is a change: its version moves (it never takes the
    // other mesh's version, which could be one the renderer already has).
    Mesh& operator=(const Mesh& other) {
        if (this != &other) {
            positions = other.positions;
            normals = other.normals;
            uvs = other.uvs;
            colors = other.colors;
            indices = other.indices;
            MarkChanged();
        }
        return *this;
    }
    Mesh& operator=(Mesh&& other) noexcept {
        positions = std::move(other.positions);
        normals = std::move(other.normals);
        uvs = std::move(other.uvs);
        colors = std::move(other.colors);
        indices = std::move(other.indices);
        MarkChanged();
        return *this;
    }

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
