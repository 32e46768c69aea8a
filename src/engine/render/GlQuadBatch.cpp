/*
 * Streams quads to GL. Create records the vertex layout and both buffers in one vertex array,
 * Upload refills the vertices and lengthens the index list when needed, and Draw picks a range out
 * of that list. Create has to run first, with a GL context current.
 */
#include "engine/render/GlQuadBatch.h"

#include <algorithm>
#include <vector>

namespace engine {

void GlQuadBatch::Create(size_t vertexStride, std::initializer_list<Attribute> attributes) {
    Release();
    stride_ = vertexStride;
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ebo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    for (const Attribute& a : attributes) {
        glEnableVertexAttribArray(a.location);
        glVertexAttribPointer(a.location, a.components, a.type, a.normalized, static_cast<GLsizei>(stride_),
                              reinterpret_cast<const void*>(a.offset));
    }
    // The vertex array records this binding, so it must be made before vao_ is unbound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    glBindVertexArray(0);
    GrowIndices(256);
}

void GlQuadBatch::GrowIndices(size_t quads) {
    if (quads <= indexCapacity_) return;
    // From 256, a request for 300 gives 512 and one for 1000 gives 1000.
    const size_t capacity = std::max(quads, indexCapacity_ * 2);
    std::vector<GLuint> indices(capacity * 6);
    for (size_t q = 0; q < capacity; ++q) {
        // Quad 2 starts at vertex 8 and gets 8, 9, 10 and 8, 10, 11.
        const auto v = static_cast<GLuint>(q * 4);
        GLuint* i = &indices[q * 6];
        i[0] = v;
        i[1] = v + 1;
        i[2] = v + 2;
        i[3] = v;
        i[4] = v + 2;
        i[5] = v + 3;
    }
    glBindVertexArray(vao_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)), indices.data(),
                 GL_STATIC_DRAW);
    glBindVertexArray(0);
    indexCapacity_ = capacity;
}

void GlQuadBatch::Upload(const void* vertices, size_t quadCount) {
    // With no quads the earlier contents stay.
    if (quadCount == 0) return;
    GrowIndices(quadCount);
    const size_t bytes = quadCount * 4 * stride_;
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    if (bytes > vertexCapacity_) vertexCapacity_ = std::max(bytes, vertexCapacity_ * 2);
    // A fresh store each time, so that this write never waits for the draws
    // of the last frame.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCapacity_), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices);
}

void GlQuadBatch::Draw(size_t first, size_t count) const {
    if (count == 0) return;
    glBindVertexArray(vao_);
    // The offset is in bytes: a first of 10 skips 60 indices, 240 bytes.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count * 6), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(first * 6 * sizeof(GLuint)));
}

void GlQuadBatch::Release() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ebo_) glDeleteBuffers(1, &ebo_);
    vao_ = vbo_ = ebo_ = 0;
    // Without this reset, GrowIndices would return early in the next Create and leave its new
    // index buffer empty.
    vertexCapacity_ = indexCapacity_ = 0;
}

}  // namespace engine
