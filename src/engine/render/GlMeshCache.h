#pragma once
#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/render/Mesh.h"

namespace engine {

// One vertex array and one buffer pair per mesh: positions, normals, uvs and
// colours one after the other in the vertex buffer, indices in the other.
// A mesh is uploaded the first time it is drawn and again only when its
// version moved; buffers of meshes nobody holds any more are freed by Sweep.
class GlMeshCache {
public:
    // Vertex attribute locations the shaders use.
    static constexpr GLuint kPosition = 0;
    static constexpr GLuint kNormal = 1;
    static constexpr GLuint kUv = 2;
    static constexpr GLuint kColor = 3;

    struct Entry {
        std::weak_ptr<const Mesh> mesh;
        uint64_t version = 0;
        GLuint vao = 0;
        GLuint vbo = 0;
        GLuint ebo = 0;
        GLsizei indexCount = 0;
        size_t vertexBytes = 0;
        size_t indexBytes = 0;
        bool hasNormals = false;
        bool hasUvs = false;
        bool hasColors = false;
    };

    GlMeshCache() = default;
    ~GlMeshCache() { Release(); }
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;

    // The buffers of `mesh`, up to date; null for a mesh with nothing to
    // draw or indices outside its vertices (logged once per version).
    const Entry* Get(const std::shared_ptr<const Mesh>& mesh);
    // Frees the buffers of meshes that no longer exist.
    void Sweep();
    // Frees everything (while the context is still current).
    void Release();

    size_t size() const { return entries_.size(); }
    uint64_t uploads() const { return uploads_; }

private:
    void Upload(const Mesh& mesh, Entry& e);

    std::unordered_map<const Mesh*, Entry> entries_;
    uint64_t uploads_ = 0;
};

}  // namespace engine
