#pragma once
#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/render/TubeRings.h"

namespace engine {

// The GL side of tubes drawn from their rings (TubeRings): per tube, one
// vertex array over the shape of its vertices and their triangles, uploaded
// when the shape changes, and one buffer texture of its rings (four RGBA
// float texels a ring), uploaded again when the rings moved. Buffers of tubes
// nobody holds any more are freed by Sweep.
class GlTubeCache {
public:
    // Vertex attribute locations of the tube shader (the offset and normal in
    // the ring's frame share the mesh's position and normal locations).
    static constexpr GLuint kOffset = 0;
    static constexpr GLuint kNormal = 1;
    static constexpr GLuint kRing = 4;

    struct Entry {
        std::weak_ptr<const TubeRings> tube;
        uint64_t shapeVersion = 0;
        uint64_t ringsVersion = 0;
        GLuint vao = 0;
        GLuint vbo = 0;
        GLuint ebo = 0;
        GLuint ringBuffer = 0;
        GLuint ringTexture = 0;
        GLsizei indexCount = 0;
        size_t vertexBytes = 0;
        size_t indexBytes = 0;
        size_t ringBytes = 0;
    };

    GlTubeCache() = default;
    ~GlTubeCache() { Release(); }
    GlTubeCache(const GlTubeCache&) = delete;
    GlTubeCache& operator=(const GlTubeCache&) = delete;

    // The buffers of `tube`, up to date; null for a tube with nothing to draw,
    // rings too few for its vertices or indices outside them (logged once per shape).
    const Entry* Get(const std::shared_ptr<const TubeRings>& tube);
    void Sweep();
    void Release();

    size_t size() const { return entries_.size(); }
    uint64_t shapeUploads() const { return shapeUploads_; }
    uint64_t ringUploads() const { return ringUploads_; }

private:
    void UploadShape(const TubeRings& tube, Entry& e);
    void UploadRings(const TubeRings& tube, Entry& e);

    std::unordered_map<const TubeRings*, Entry> entries_;
    uint64_t shapeUploads_ = 0;
    uint64_t ringUploads_ = 0;
};

}  // namespace engine
