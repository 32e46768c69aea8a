/*
 * Mirrors tubes into GL buffers, split by how they change: the vertex shape with its triangles,
 * and the rings that place those vertices. Get is the way in: it finds the entry by the tube's
 * address, uploads the shape if its version moved, then the rings if theirs did, and hands out the
 * entry only when it can be drawn. The shape comes first because UploadShape creates the buffer
 * and texture that UploadRings fills. A GL context must be current for uploads and deletions.
 */
#include "engine/render/GlTubeCache.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace {

// With a buffer bound, glVertexAttribPointer reads its pointer argument as a byte offset into that
// buffer.
const void* Offset(size_t bytes) { return reinterpret_cast<const void*>(bytes); }

void FreeBuffers(GlTubeCache::Entry& e) {
    if (e.ringTexture) glDeleteTextures(1, &e.ringTexture);
    if (e.ringBuffer) glDeleteBuffers(1, &e.ringBuffer);
    if (e.vao) glDeleteVertexArrays(1, &e.vao);
    if (e.vbo) glDeleteBuffers(1, &e.vbo);
    if (e.ebo) glDeleteBuffers(1, &e.ebo);
    // The zeros matter: UploadShape creates new objects only when vao is 0.
    e.vao = e.vbo = e.ebo = e.ringBuffer = e.ringTexture = 0;
}

}  // namespace

const GlTubeCache::Entry* GlTubeCache::Get(const std::shared_ptr<const TubeRings>& tube) {
    if (!tube) return nullptr;
    auto [it, added] = entries_.try_emplace(tube.get());
    Entry& e = it->second;
    if (!added && e.tube.expired()) {
        // A new tube where a freed one lived: start over.
        FreeBuffers(e);
        e = Entry{};
        added = true;
    }
    if (added) e.tube = tube;
    if (added || e.shapeVersion != tube->shapeVersion()) {
        e.shapeVersion = tube->shapeVersion();
        UploadShape(*tube, e);
    }
    // An index count of 0 marks a shape that UploadShape turned down. The rings are checked on
    // each call, as they can change without a new shape version.
    if (e.indexCount == 0 || !tube->complete()) return nullptr;
    if (e.ringsVersion != tube->ringsVersion()) {
        e.ringsVersion = tube->ringsVersion();
        UploadRings(*tube, e);
    }
    return &e;
}

void GlTubeCache::UploadShape(const TubeRings& tube, Entry& e) {
    // Stays 0 on the early returns below, so a shape that was drawable before is no longer drawn
    // once its data is bad.
    e.indexCount = 0;
    const auto& vertices = tube.vertices;
    const std::vector<uint32_t>& indices = tube.indices();
    const size_t n = vertices.size();
    if (n == 0 || indices.size() < 3) return;
    // The highest index must stay below the vertex count: with 4 vertices, 3 passes and 4 is
    // refused. The size check above guarantees that max_element has something to point at.
    if (indices.size() % 3 != 0 || *std::max_element(indices.begin(), indices.end()) >= n) {
        Log::Error("a tube of " + std::to_string(n) + " vertices has " + std::to_string(indices.size()) +
                   " indices that do not make whole triangles of its vertices: not drawn");
        return;
    }
    const size_t vertexBytes = n * sizeof(TubeRings::Vertex);
    const size_t indexBytes = indices.size() * sizeof(uint32_t);
    if (!e.vao) {
        glGenVertexArrays(1, &e.vao);
        glGenBuffers(1, &e.vbo);
        glGenBuffers(1, &e.ebo);
        glGenBuffers(1, &e.ringBuffer);
        glGenTextures(1, &e.ringTexture);
    }
    glBindVertexArray(e.vao);
    glBindBuffer(GL_ARRAY_BUFFER, e.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexBytes), vertices.data(), GL_STATIC_DRAW);
    e.vertexBytes = vertexBytes;
    constexpr auto stride = static_cast<GLsizei>(sizeof(TubeRings::Vertex));
    glEnableVertexAttribArray(kOffset);
    glVertexAttribPointer(kOffset, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(TubeRings::Vertex, offset)));
    glEnableVertexAttribArray(kNormal);
    glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(TubeRings::Vertex, normal)));
    glEnableVertexAttribArray(kRing);
    // The ring number travels as a float; the shader turns it back into an integer and multiplies
    // by 4, so ring 2 reads texels 8 to 11.
    glVertexAttribPointer(kRing, 1, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(TubeRings::Vertex, ring)));
    // The vertex array records this binding, so it has to be made while the vertex array is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexBytes), indices.data(), GL_STATIC_DRAW);
    e.indexBytes = indexBytes;
    // Unbound so that a later element buffer binding does not end up in this tube's vertex array.
    glBindVertexArray(0);
    e.indexCount = static_cast<GLsizei>(indices.size());
    ++shapeUploads_;
}

void GlTubeCache::UploadRings(const TubeRings& tube, Entry& e) {
    const size_t bytes = tube.rings.size() * sizeof(TubeRings::Ring);
    glBindBuffer(GL_TEXTURE_BUFFER, e.ringBuffer);
    // Same size: overwrite in place; otherwise a new store, which the texture then reads.
    if (bytes != e.ringBytes) {
        glBufferData(GL_TEXTURE_BUFFER, static_cast<GLsizeiptr>(bytes), tube.rings.data(), GL_STREAM_DRAW);
        glBindTexture(GL_TEXTURE_BUFFER, e.ringTexture);
        glTexBuffer(GL_TEXTURE_BUFFER, GL_RGBA32F, e.ringBuffer);
        glBindTexture(GL_TEXTURE_BUFFER, 0);
        e.ringBytes = bytes;
    } else if (bytes) {
        glBufferSubData(GL_TEXTURE_BUFFER, 0, static_cast<GLsizeiptr>(bytes), tube.rings.data());
    }
    glBindBuffer(GL_TEXTURE_BUFFER, 0);
    ++ringUploads_;
}

void GlTubeCache::Sweep() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.tube.expired()) {
            // The GL objects go before the entry, which holds their only names.
            FreeBuffers(it->second);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

void GlTubeCache::Release() {
    for (auto& [tube, e] : entries_) FreeBuffers(e);
    entries_.clear();
}

}  // namespace engine
