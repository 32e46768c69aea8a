#pragma once
// Measures and test solids for the slicer tests: open edges after welding
// corners at the same place, signed volume, and hand-built solids the mesh
// factory does not make (a square frame with a hole).
#include <algorithm>
#include <array>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <glm/glm.hpp>
#include <unordered_map>
#include <vector>

#include "engine/render/Mesh.h"

namespace slicer_test {

// Directed edges, after welding corners with equal positions, that are not
// matched by exactly one triangle walking them the other way: zero for a
// closed mesh wound consistently.
inline int BadEdges(const engine::Mesh& m) {
    // Corners by their exact position (minus zero is zero), in sorted order.
    std::vector<std::array<float, 3>> keys;
    for (const glm::vec3& p : m.positions) keys.push_back({p.x + 0.0f, p.y + 0.0f, p.z + 0.0f});
    std::vector<std::array<float, 3>> sorted = keys;
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    std::vector<int64_t> id(keys.size());
    for (size_t i = 0; i < keys.size(); ++i)
        id[i] = std::lower_bound(sorted.begin(), sorted.end(), keys[i]) - sorted.begin();
    std::unordered_map<int64_t, int> edges;
    auto key = [](int64_t a, int64_t b) { return (a << 32) | b; };
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3)
        for (size_t k = 0; k < 3; ++k) ++edges[key(id[m.indices[t + k]], id[m.indices[t + (k + 1) % 3]])];
    int bad = 0;
    for (const auto& [e, n] : edges) {
        const auto back = edges.find(key(e & 0xffffffff, e >> 32));
        if (n != 1 || back == edges.end() || back->second != 1) ++bad;
    }
    return bad;
}

// Signed volume by the divergence theorem: positive when the triangles face out.
inline double Volume(const engine::Mesh& m) {
    double v = 0.0;
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const glm::dvec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]], c = m.positions[m.indices[t + 2]];
        v += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return v;
}

// Total area of the triangles whose facing is `normal` (within a small angle).
inline double AreaFacing(const engine::Mesh& m, const glm::vec3& normal) {
    double area = 0.0;
    const glm::dvec3 n = glm::normalize(glm::dvec3(normal));
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const glm::dvec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]], c = m.positions[m.indices[t + 2]];
        const glm::dvec3 f = glm::cross(b - a, c - a);
        const double len = glm::length(f);
        if (len > 0.0 && glm::dot(f / len, n) > 0.9999) area += 0.5 * len;
    }
    return area;
}

// A square frame: outside 4 by 4, a 2 by 2 hole through it along z, depth 1
// centred on z = 0. Closed, wound outwards.
inline engine::Mesh Frame() {
    engine::Mesh m;
    auto quad = [&](glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) {
        const auto base = static_cast<uint32_t>(m.positions.size());
        m.positions.insert(m.positions.end(), {a, b, c, d});
        const glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
        m.normals.insert(m.normals.end(), {n, n, n, n});
        m.uvs.insert(m.uvs.end(), {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
        m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    };
    const float o = 2.0f, i = 1.0f, h = 0.5f;
    const glm::vec2 outer[4] = {{-o, -o}, {o, -o}, {o, o}, {-o, o}};
    const glm::vec2 inner[4] = {{-i, -i}, {i, -i}, {i, i}, {-i, i}};
    for (int k = 0; k < 4; ++k) {
        const int n = (k + 1) % 4;
        const glm::vec2 a = outer[k], b = outer[n], c = inner[n], d = inner[k];
        quad({a, h}, {b, h}, {c, h}, {d, h});      // back face, facing +z
        quad({a, -h}, {d, -h}, {c, -h}, {b, -h});  // front face, facing -z
        quad({a, -h}, {b, -h}, {b, h}, {a, h});    // outer wall
        quad({d, -h}, {d, h}, {c, h}, {c, -h});    // wall of the hole
    }
    return m;
}

}  // namespace slicer_test
