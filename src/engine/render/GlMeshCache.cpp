/*
 * Mirrors meshes into GL buffers, with entries keyed by the mesh's address. Get finds or creates
 * the entry and calls Upload when it is new or its version differs from the mesh's; otherwise it
 * makes no GL call. Upload checks the mesh, then fills the buffers and records the attribute
 * layout in the vertex array. Sweep and Release delete the GL objects, so they need the context
 * current, as uploads do.
 */
#include "engine/render/GlMeshCache.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace {

template <class T>
size_t Bytes(const std::vector<T>& v) {
    return v.size() * sizeof(T);
}

// With a buffer bound, glVertexAttribPointer reads its pointer argument as a byte offset into that
// buffer.
const void* Offset(size_t bytes) { return reinterpret_cast<const void*>(bytes); }

void FreeBuffers(GlMeshCache::Entry& e) {
    if (e.vao) glDeleteVertexArrays(1, &e.vao);
    if (e.vbo) glDeleteBuffers(1, &e.vbo);
    if (e.ebo) glDeleteBuffers(1, &e.ebo);
    e.vao = e.vbo = e.ebo = 0;
}

}  // namespace

const GlMeshCache::Entry* GlMeshCache::Get(const std::shared_ptr<const Mesh>& mesh) {
    if (!mesh) return nullptr;
    auto [it, added] = entries_.try_emplace(mesh.get());
    Entry& e = it->second;
    // The address alone cannot tell a new mesh from a freed one; the expired weak pointer can.
    if (!added && e.mesh.expired()) {
        // A new mesh where a freed one lived: start over.
        FreeBuffers(e);
        e = Entry{};
        added = true;
    }
    if (added) e.mesh = mesh;
    if (added || e.version != mesh->version()) {
        // Recorded before the upload, so a rejected mesh is not checked and logged again until its
        // version changes.
        e.version = mesh->version();
        Upload(*mesh, e);
    }
    // The map keeps its elements in place when it grows, so the pointer holds until Sweep or
    // Release erases the entry.
    return e.indexCount > 0 ? &e : nullptr;
}

void GlMeshCache::Upload(const Mesh& m, Entry& e) {
    // Zeroed first, so that every early return leaves an entry Get reports as null, even if it
    // still owns older buffers.
    e.indexCount = 0;
    const size_t n = m.positions.size();
    if (n == 0 || m.indices.size() < 3) return;
    // The indices are known not to be empty here, so max_element can be dereferenced. With 4
    // vertices the highest index allowed is 3.
    if (m.indices.size() % 3 != 0 ||
        *std::max_element(m.indices.begin(), m.indices.end()) >= n) {
        Log::Error("a mesh of " + std::to_string(n) + " vertices has " + std::to_string(m.indices.size()) +
                   " indices that do not make whole triangles of its vertices: not drawn");
        return;
    }
    // An attribute counts only with one value per vertex; a shorter array would have the draw read
    // past its part of the buffer.
    e.hasNormals = m.normals.size() == n;
    e.hasUvs = m.uvs.size() == n;
    e.hasColors = m.colors.size() == n;
    const size_t pBytes = Bytes(m.positions);
    const size_t nBytes = e.hasNormals ? Bytes(m.normals) : 0;
    const size_t uBytes = e.hasUvs ? Bytes(m.uvs) : 0;
    const size_t cBytes = e.hasColors ? Bytes(m.colors) : 0;
    const size_t vertexBytes = pBytes + nBytes + uBytes + cBytes;
    const size_t indexBytes = Bytes(m.indices);

    if (!e.vao) {
        glGenVertexArrays(1, &e.vao);
        glGenBuffers(1, &e.vbo);
        glGenBuffers(1, &e.ebo);
    }
    glBindVertexArray(e.vao);
    glBindBuffer(GL_ARRAY_BUFFER, e.vbo);
    // Same size: overwrite in place; otherwise a new store of the new size.
    if (vertexBytes != e.vertexBytes) {
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexBytes), nullptr, GL_DYNAMIC_DRAW);
        e.vertexBytes = vertexBytes;
    }
    size_t at = 0;
    // Packs the arrays back to back and returns where each starts. For 4 vertices with normals but
    // no uvs: positions at 0, normals at 48, uvs (no bytes) and colours both at 96.
    auto put = [&](const void* data, size_t bytes) {
        if (bytes) glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(at), static_cast<GLsizeiptr>(bytes), data);
        const size_t start = at;
        at += bytes;
        return start;
    };
    const size_t pAt = put(m.positions.data(), pBytes);
    const size_t nAt = put(m.normals.data(), nBytes);
    const size_t uAt = put(m.uvs.data(), uBytes);
    const size_t cAt = put(m.colors.data(), cBytes);

    glEnableVertexAttribArray(kPosition);
    glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, sizeof(glm::vec3), Offset(pAt));
    auto optional = [](GLuint location, bool present, GLint components, GLsizei stride, size_t offset) {
        if (present) {
            glEnableVertexAttribArray(location);
            glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, stride, Offset(offset));
        } else {
            // The vertex array remembers earlier uploads, so an attribute the mesh has since lost
            // must be switched off.
            glDisableVertexAttribArray(location);
        }
    };
    optional(kNormal, e.hasNormals, 3, sizeof(glm::vec3), nAt);
    optional(kUv, e.hasUvs, 2, sizeof(glm::vec2), uAt);
    optional(kColor, e.hasColors, 4, sizeof(glm::vec4), cAt);

    // This binding is stored in the bound vertex array, so it has to come before the unbinding
    // below.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.ebo);
    if (indexBytes != e.indexBytes) {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexBytes), m.indices.data(), GL_DYNAMIC_DRAW);
        e.indexBytes = indexBytes;
    } else {
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(indexBytes), m.indices.data());
    }
    glBindVertexArray(0);
    e.indexCount = static_cast<GLsizei>(m.indices.size());
    ++uploads_;
}

void GlMeshCache::Sweep() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.mesh.expired()) {
            FreeBuffers(it->second);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

void GlMeshCache::Release() {
    for (auto& [mesh, e] : entries_) FreeBuffers(e);
    entries_.clear();
}

}  // namespace engine
