/*
 * Cuts a triangle mesh by a plane and closes both halves. Slice checks its input, then a Slicing
 * object welds corners by position, classes each surface corner as behind, on or in front of the
 * plane, sorts or splits the triangles into two pieces, and lastly caps each piece. Two numberings
 * run side by side: output vertices, which keep their own normals and texture coordinates, and
 * surface corners, which depend on position alone and tell which edges are open. Cut points are
 * cached per surface edge and shared by both pieces, and capping must wait until the triangles
 * have been split.
 */
#include "engine/slicer/MeshSlicer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <unordered_map>

#include "engine/slicer/CapTriangulator.h"

namespace engine {
namespace {

bool Finite(const glm::vec3& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// The same key for both directions of an edge: (7, 3) and (3, 7) both give 3 in the high half and
// 7 in the low half.
uint64_t PairKey(uint32_t a, uint32_t b) {
    if (a > b) std::swap(a, b);
    return (static_cast<uint64_t>(a) << 32) | b;
}

// Corners at the same place get one id (minus zero is zero).
std::vector<uint32_t> Weld(const std::vector<glm::vec3>& positions, std::vector<glm::vec3>& welded) {
    struct KeyHash {
        size_t operator()(const std::array<uint32_t, 3>& k) const {
            return (static_cast<size_t>(k[0]) * 73856093u) ^ (static_cast<size_t>(k[1]) * 19349663u) ^
                   (static_cast<size_t>(k[2]) * 83492791u);
        }
    };
    // Keys are the exact bits of the coordinates, so there is no tolerance: corners that differ in
    // the last bit stay separate.
    std::unordered_map<std::array<uint32_t, 3>, uint32_t, KeyHash> ids;
    ids.reserve(positions.size());
    std::vector<uint32_t> weld(positions.size());
    for (size_t i = 0; i < positions.size(); ++i) {
        std::array<uint32_t, 3> key;
        for (int k = 0; k < 3; ++k) {
            // Adding +0 turns -0 into +0. The two compare equal but differ in their bits, and
            // would otherwise get different keys.
            const float f = positions[i][k] + 0.0f;
            std::memcpy(&key[static_cast<size_t>(k)], &f, sizeof(float));
        }
        const auto [it, added] = ids.try_emplace(key, static_cast<uint32_t>(welded.size()));
        if (added) welded.push_back(positions[i]);
        weld[i] = it->second;
    }
    return weld;
}

// A corner of an output triangle: a corner of the input (b == a) or a point
// on the input edge a-b.
struct Corner {
    uint32_t a;
    uint32_t b;
};

// Holds the state of one cut. The constructor fixes a side for each welded corner and later steps
// go by that side, so two triangles that share a corner can't disagree about it. Run moves the
// results out, so an object serves one cut.
class Slicing {
public:
    Slicing(const Mesh& mesh, const glm::vec3& point, const glm::vec3& normal)
        : mesh_(mesh), point_(point), normal_(normal) {
        const size_t n = mesh.positions.size();
        // An attribute array whose length differs from the positions' is treated as absent, since
        // corner numbers could not index it.
        hasNormals_ = mesh.normals.size() == n;
        hasUvs_ = mesh.uvs.size() == n;
        hasColors_ = mesh.colors.size() == n;
        weld_ = Weld(mesh.positions, welded_);
        glm::vec3 lo(0.0f), hi(0.0f);
        if (!welded_.empty()) lo = hi = welded_.front();
        for (const glm::vec3& p : welded_) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        // With a diagonal of 20 the band is about 0.002 on either side of the plane; with a
        // diagonal of 0.5 it stays at about 0.0001.
        const double snap = MeshSlicer::kSnap * std::max(1.0, static_cast<double>(glm::length(hi - lo)));
        side_.resize(welded_.size());
        distance_.resize(welded_.size());
        topoPos_ = welded_;
        onPlane_.resize(welded_.size());
        for (size_t w = 0; w < welded_.size(); ++w) {
            // Worked out in double to lose less precision far from the origin. The normal has unit
            // length here, so d is a distance in mesh units and can be compared with snap.
            const glm::dvec3 rel = glm::dvec3(welded_[w]) - glm::dvec3(point);
            const double d = glm::dot(rel, glm::dvec3(normal));
            distance_[w] = d;
            side_[w] = d > snap ? 1 : d < -snap ? -1 : 0;
            onPlane_[w] = side_[w] == 0;
        }
    }

    // False when the plane leaves every corner on one side.
    bool Cuts() const {
        // Goes over the indices, not the positions, so a position that no triangle uses can't make
        // the plane count as cutting.
        bool neg = false, pos = false;
        for (uint32_t i : mesh_.indices) {
            neg = neg || side_[weld_[i]] < 0;
            pos = pos || side_[weld_[i]] > 0;
        }
        return neg && pos;
    }

    void Run(float capUvScale, MeshPieces& out) {
        for (size_t t = 0; t + 2 < mesh_.indices.size(); t += 3) SplitTriangle(&mesh_.indices[t]);
        Cap(pieces_[0], false, capUvScale);
        Cap(pieces_[1], true, capUvScale);
        out.negative = std::move(pieces_[0].mesh);
        out.positive = std::move(pieces_[1].mesh);
    }

private:
    struct Piece {
        Mesh mesh;
        std::vector<uint32_t> topo;  // surface corner of each vertex
        std::unordered_map<uint64_t, uint32_t> vertices;
    };

    // The surface corner where the cut meets the welded edge wa-wb.
    uint32_t SplitCorner(uint32_t wa, uint32_t wb) {
        // Keyed by welded ids, so the triangles on both sides of an edge, seams included, and both
        // pieces get the same corner. Cap relies on this to pair their edges.
        const uint64_t key = PairKey(wa, wb);
        if (auto it = splits_.find(key); it != splits_.end()) return it->second;
        const uint32_t lo = std::min(wa, wb), hi = std::max(wa, wb);
        // Measured from the lower id, whichever way the caller walks the edge. Distances of 1 and
        // -3 give t = 1 / (1 + 3) = 0.25. The ends lie strictly on opposite sides, so the divisor
        // is not zero.
        const double t = distance_[lo] / (distance_[lo] - distance_[hi]);
        const glm::dvec3 p = glm::dvec3(welded_[lo]) + (glm::dvec3(welded_[hi]) - glm::dvec3(welded_[lo])) * t;
        const auto id = static_cast<uint32_t>(topoPos_.size());
        topoPos_.push_back(glm::vec3(p));
        onPlane_.push_back(true);
        splits_.emplace(key, id);
        return id;
    }

    uint32_t Vertex(Piece& piece, Corner c) {
        // An input corner has all ones in the high half. PairKey puts the smaller index there, so
        // a cut edge with two different ends can't produce the same key.
        const uint64_t key = c.a == c.b ? (0xffffffffull << 32) | c.a : PairKey(c.a, c.b);
        if (auto it = piece.vertices.find(key); it != piece.vertices.end()) return it->second;
        Mesh& m = piece.mesh;
        const auto index = static_cast<uint32_t>(m.positions.size());
        piece.vertices.emplace(key, index);
        if (c.a == c.b) {
            m.positions.push_back(mesh_.positions[c.a]);
            if (hasNormals_) m.normals.push_back(mesh_.normals[c.a]);
            if (hasUvs_) m.uvs.push_back(mesh_.uvs[c.a]);
            if (hasColors_) m.colors.push_back(mesh_.colors[c.a]);
            // Vertices on a seam stay separate but get the same surface corner, so the seam does
            // not look like an open edge.
            piece.topo.push_back(weld_[c.a]);
            return index;
        }
        const uint32_t wa = weld_[c.a], wb = weld_[c.b];
        const uint32_t topo = SplitCorner(wa, wb);
        // Interpolate from c.a by the same amount that placed the corner.
        const float t = static_cast<float>(distance_[wa] / (distance_[wa] - distance_[wb]));
        // The position comes from the surface corner and not from a mix of its own, so the
        // vertices of both pieces coincide exactly.
        m.positions.push_back(topoPos_[topo]);
        if (hasNormals_) {
            const glm::vec3 n = glm::mix(mesh_.normals[c.a], mesh_.normals[c.b], t);
            const float len = glm::length(n);
            // Opposite normals can cancel to zero length, which can't be normalised, so the normal
            // of c.a is taken instead.
            m.normals.push_back(len > 1e-12f ? n / len : mesh_.normals[c.a]);
        }
        if (hasUvs_) m.uvs.push_back(glm::mix(mesh_.uvs[c.a], mesh_.uvs[c.b], t));
        if (hasColors_) m.colors.push_back(glm::mix(mesh_.colors[c.a], mesh_.colors[c.b], t));
        piece.topo.push_back(topo);
        return index;
    }

    void Emit(int side, Corner a, Corner b, Corner c) {
        Piece& piece = pieces_[side < 0 ? 0 : 1];
        const uint32_t ia = Vertex(piece, a), ib = Vertex(piece, b), ic = Vertex(piece, c);
        piece.mesh.indices.insert(piece.mesh.indices.end(), {ia, ib, ic});
    }

    void SplitTriangle(const uint32_t* tri) {
        const uint32_t v[3] = {tri[0], tri[1], tri[2]};
        const uint32_t w[3] = {weld_[v[0]], weld_[v[1]], weld_[v[2]]};
        // The two edges that are left run opposite ways between the same surface corners, so
        // dropping the triangle keeps its neighbours' edges paired.
        if (w[0] == w[1] || w[1] == w[2] || w[2] == w[0]) return;  // no area: nothing to keep
        const int s[3] = {side_[w[0]], side_[w[1]], side_[w[2]]};
        const bool anyNeg = s[0] < 0 || s[1] < 0 || s[2] < 0;
        const bool anyPos = s[0] > 0 || s[1] > 0 || s[2] > 0;
        const Corner c0{v[0], v[0]}, c1{v[1], v[1]}, c2{v[2], v[2]};
        if (!anyNeg && !anyPos) {
            // In the plane: the face bounds the piece behind it.
            const glm::vec3 face = glm::cross(welded_[w[1]] - welded_[w[0]], welded_[w[2]] - welded_[w[0]]);
            // A face looking along the normal has its solid on the negative side: with a normal of
            // +x, a face looking towards +x goes to the negative piece.
            Emit(glm::dot(face, normal_) >= 0.0f ? -1 : 1, c0, c1, c2);
            return;
        }
        if (!anyNeg || !anyPos) {
            Emit(anyNeg ? -1 : 1, c0, c1, c2);
            return;
        }
        // Turn the corners so that k is the one the others are split around:
        // the corner on the plane, or else the corner alone on its side.
        int k = 0;
        // With both signs present, at most one corner is on the plane. Sides {1, -1, -1} give k =
        // 0 and {-1, 0, 1} give k = 1.
        const bool hasZero = s[0] == 0 || s[1] == 0 || s[2] == 0;
        for (int i = 0; i < 3; ++i) {
            const int sp = s[(i + 1) % 3], sq = s[(i + 2) % 3];
            if (hasZero ? s[i] == 0 : (s[i] != sp && s[i] != sq)) k = i;
        }
        // Turning the corners keeps their cyclic order, and so the winding of the triangles
        // emitted below.
        const uint32_t a = v[k], b = v[(k + 1) % 3], c = v[(k + 2) % 3];
        const int sa = s[k], sb = s[(k + 1) % 3], sc = s[(k + 2) % 3];
        const Corner A{a, a}, B{b, b}, C{c, c};
        if (hasZero) {
            const Corner bc{b, c};
            Emit(sb, A, B, bc);
            Emit(sc, A, bc, C);
            return;
        }
        const Corner ab{a, b}, ac{a, c};
        Emit(sa, A, ab, ac);
        // The quad ab, b, c, ac is split along its shorter diagonal.
        const glm::vec3 pab = topoPos_[SplitCorner(weld_[a], weld_[b])];
        const glm::vec3 pac = topoPos_[SplitCorner(weld_[a], weld_[c])];
        // d1 is the diagonal from ab to c, d2 the one from ac to b.
        const float d1 = glm::length(mesh_.positions[c] - pab);
        const float d2 = glm::length(mesh_.positions[b] - pac);
        if (d1 <= d2) {
            Emit(sb, ab, B, C);
            Emit(sb, ab, C, ac);
        } else {
            Emit(sb, ab, B, ac);
            Emit(sb, B, C, ac);
        }
    }

    // Fills the piece's open edges on the plane. The negative piece's cap
    // faces along the normal; the positive piece's cap faces against it and is
    // worked out in mirrored 2D coordinates, so that both caps wind
    // counter-clockwise in the coordinates the triangulator sees.
    void Cap(Piece& piece, bool mirrored, float capUvScale) {
        std::unordered_map<uint64_t, int> halfEdges;
        auto directed = [](uint32_t a, uint32_t b) { return (static_cast<uint64_t>(a) << 32) | b; };
        const std::vector<uint32_t>& idx = piece.mesh.indices;
        halfEdges.reserve(idx.size());
        for (size_t t = 0; t < idx.size(); t += 3)
            for (size_t k = 0; k < 3; ++k) ++halfEdges[directed(piece.topo[idx[t + k]], piece.topo[idx[t + (k + 1) % 3]])];
        std::vector<std::pair<uint32_t, uint32_t>> edges;  // cap edges, opposite to the open ones
        for (const auto& [key, count] : halfEdges) {
            const auto a = static_cast<uint32_t>(key >> 32), b = static_cast<uint32_t>(key & 0xffffffffu);
            // Only edges with both ends on the plane can border the cap; holes the input has
            // elsewhere stay open.
            if (!onPlane_[a] || !onPlane_[b]) continue;
            const auto back = halfEdges.find(directed(b, a));
            // Uses in one direction cancel uses in the other. An edge walked once and not walked
            // back leaves 1 open, one walked once each way leaves 0. A negative result adds
            // nothing here, as the surplus turns up under the reversed key.
            const int open = count - (back == halfEdges.end() ? 0 : back->second);
            for (int i = 0; i < open; ++i) edges.emplace_back(b, a);
        }
        // In a fixed order, whatever the hash table's.
        std::sort(edges.begin(), edges.end());
        if (edges.empty()) return;

        glm::vec3 u, v;
        MeshSlicer::CapAxes(normal_, u, v);
        auto planar = [&](uint32_t topo) {
            const glm::vec3 rel = topoPos_[topo] - point_;
            return glm::vec2(glm::dot(rel, u), glm::dot(rel, v));
        };
        auto seen = [&](uint32_t topo) {
            glm::vec2 p = planar(topo);
            if (mirrored) p.x = -p.x;
            return p;
        };

        std::map<uint32_t, std::vector<size_t>> outgoing;
        for (size_t i = 0; i < edges.size(); ++i) outgoing[edges[i].first].push_back(i);
        std::vector<bool> used(edges.size(), false);
        std::vector<std::vector<uint32_t>> loops;
        for (size_t first = 0; first < edges.size(); ++first) {
            if (used[first]) continue;
            used[first] = true;
            // Follows edges from end to start until it is back at its first corner: edges (1, 2),
            // (2, 5), (5, 1) give the loop 1, 2, 5.
            std::vector<uint32_t> loop{edges[first].first};
            uint32_t prev = edges[first].first, at = edges[first].second;
            bool closed = true;
            while (at != loop.front()) {
                loop.push_back(at);
                // Where loops touch, take the sharpest left turn, which keeps
                // each loop to itself.
                size_t next = edges.size();
                double bestTurn = -10.0;
                const glm::dvec2 in = glm::dvec2(seen(at)) - glm::dvec2(seen(prev));
                for (size_t e : outgoing[at]) {
                    if (used[e]) continue;
                    const glm::dvec2 outDir = glm::dvec2(seen(edges[e].second)) - glm::dvec2(seen(at));
                    // The signed angle from the incoming direction: going along (1, 0), an exit
                    // along (0, 1) gives +pi/2 and wins over one along (0, -1) with -pi/2.
                    const double turn = std::atan2(in.x * outDir.y - in.y * outDir.x, glm::dot(in, outDir));
                    if (next == edges.size() || turn > bestTurn) {
                        bestTurn = turn;
                        next = e;
                    }
                }
                if (next == edges.size()) {
                    closed = false;  // an open input: no cap here
                    break;
                }
                used[next] = true;
                prev = at;
                at = edges[next].second;
            }
            if (closed && loop.size() >= 3) loops.push_back(std::move(loop));
        }
        if (loops.empty()) return;

        // One cap vertex per surface corner on the loops.
        std::unordered_map<uint32_t, uint32_t> local;
        std::vector<uint32_t> topoOf;
        std::vector<glm::vec2> points;
        // Rewrites the loops in place from surface corners to indices into points, the numbering
        // Fill is given. A corner where two loops touch gets one point.
        for (auto& loop : loops)
            for (uint32_t& topo : loop) {
                const auto [it, added] = local.try_emplace(topo, static_cast<uint32_t>(topoOf.size()));
                if (added) {
                    topoOf.push_back(topo);
                    points.push_back(seen(topo));
                }
                topo = it->second;
            }
        // Filled before the cap's own vertices are added, so the colours come from the cut
        // surface. The first vertex found at a place wins.
        std::unordered_map<uint32_t, uint32_t> colourFrom;
        if (hasColors_)
            for (size_t i = 0; i < piece.topo.size(); ++i) colourFrom.try_emplace(piece.topo[i], static_cast<uint32_t>(i));

        Mesh& m = piece.mesh;
        // The cap gets vertices of its own instead of reusing those on the cut edge, since they
        // carry the flat cap normal and the cap's texture coordinates.
        const auto base = static_cast<uint32_t>(m.positions.size());
        const glm::vec3 capNormal = mirrored ? -normal_ : normal_;
        for (uint32_t topo : topoOf) {
            m.positions.push_back(topoPos_[topo]);
            if (hasNormals_) m.normals.push_back(capNormal);
            // Taken from planar, not seen, so the mirroring does not reach the texture: both caps
            // have the same coordinates at the same place.
            if (hasUvs_) m.uvs.push_back(planar(topo) * capUvScale);
            if (hasColors_) {
                const auto it = colourFrom.find(topo);
                const glm::vec4 colour = it != colourFrom.end() ? m.colors[it->second] : glm::vec4(1.0f);
                m.colors.push_back(colour);
            }
            piece.topo.push_back(topo);
        }
        for (uint32_t i : CapTriangulator::Fill(points, loops)) m.indices.push_back(base + i);
    }

    const Mesh& mesh_;
    glm::vec3 point_;
    glm::vec3 normal_;
    bool hasNormals_ = false, hasUvs_ = false, hasColors_ = false;
    std::vector<glm::vec3> welded_;
    std::vector<uint32_t> weld_;
    // Signed distance of each welded corner before snapping; side_ holds the snapped result. Cut
    // points have no entry in either, only in topoPos_ and onPlane_.
    std::vector<double> distance_;
    std::vector<int> side_;
    std::vector<glm::vec3> topoPos_;  // every surface corner: welded input corners, then cut points
    std::vector<bool> onPlane_;
    std::unordered_map<uint64_t, uint32_t> splits_;
    Piece pieces_[2];
};

}  // namespace

void MeshSlicer::CapAxes(const glm::vec3& normal, glm::vec3& u, glm::vec3& v) {
    const glm::vec3 n = glm::normalize(normal);
    // A reference nearly parallel to n would make the cross product nearly zero, so +y takes over
    // within about 26 degrees of the z axis. A normal of (1, 0, 0) gives u = (0, 1, 0) and v = (0,
    // 0, 1).
    const glm::vec3 ref = std::abs(n.z) < 0.9f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    u = glm::normalize(glm::cross(ref, n));
    v = glm::cross(n, u);
}

std::optional<MeshPieces> MeshSlicer::Slice(const Mesh& mesh, const glm::vec3& point, const glm::vec3& normal,
                                            float capUvScale) {
    const float len = glm::length(normal);
    if (!Finite(point) || !Finite(normal) || !(len > 1e-12f)) return std::nullopt;
    if (mesh.indices.size() % 3 != 0) return std::nullopt;
    for (uint32_t i : mesh.indices)
        if (i >= mesh.positions.size()) return std::nullopt;
    // A NaN distance would compare false both ways and pass for a corner on the plane.
    for (const glm::vec3& p : mesh.positions)
        if (!Finite(p)) return std::nullopt;
    Slicing slicing(mesh, point, normal / len);
    if (!slicing.Cuts()) return std::nullopt;
    MeshPieces pieces;
    slicing.Run(capUvScale, pieces);
    return pieces;
}

}  // namespace engine
