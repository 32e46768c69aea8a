#pragma once
#include <epoxy/gl.h>

#include <cstddef>
#include <initializer_list>

namespace engine {

// A dynamic vertex buffer of quads (four vertices each, corners in order
// around the quad) with a shared index buffer that makes two triangles of
// each: what the renderer streams its billboards, ribbons and interface
// through, one upload a frame. The buffers only grow.
class GlQuadBatch {
public:
    struct Attribute {
        GLuint location;
        GLint components;
        GLenum type;
        GLboolean normalized;
        size_t offset;
    };

    GlQuadBatch() = default;
    ~GlQuadBatch() { Release(); }
    GlQuadBatch(const GlQuadBatch&) = delete;
    GlQuadBatch& operator=(const GlQuadBatch&) = delete;

    void Create(size_t vertexStride, std::initializer_list<Attribute> attributes);
    // Replaces the contents with `quadCount` quads of vertices at `vertices`.
    void Upload(const void* vertices, size_t quadCount);
    // Draws quads [first, first + count) of the last upload.
    void Draw(size_t first, size_t count) const;
    void Release();

private:
    void GrowIndices(size_t quads);

    GLuint vao_ = 0;
    GLuint vbo_ = 0;
    GLuint ebo_ = 0;
    size_t stride_ = 0;
    size_t vertexCapacity_ = 0;  // bytes
    size_t indexCapacity_ = 0;   // quads
};

}  // namespace engine
