/*
 * Turns shape descriptions into triangle meshes. Shared looks a shape up by key and on a miss
 * calls Build, which picks the builder by name. Boxes and quads are put together from flat faces;
 * spheres, capsules and cylinders are lists of rings that Revolve joins; polygons are cleaned,
 * checked, cut into ears and extruded. Vertices are repeated where normals or texture coordinates
 * differ. The table in Shared is the only state kept between calls.
 */
#include "engine/render/MeshFactory.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include <glm/gtc/constants.hpp>

namespace engine {
namespace {

// Compared with lengths and also with cross products, which are areas: an outline of 0.001 by
// 0.001 has area 0.000001 and sits right at the limit.
constexpr float kEpsilon = 1e-6f;

// The index the next vertex will get, so it must be read before a face's vertices are added.
uint32_t Index(const Mesh& m) { return static_cast<uint32_t>(m.positions.size()); }

// Grows the three arrays together so that one index serves them all; colours stay empty, which
// means white.
void AddVertex(Mesh& m, const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv) {
    m.positions.push_back(p);
    m.normals.push_back(n);
    m.uvs.push_back(uv);
}

void AddTriangle(Mesh& m, uint32_t a, uint32_t b, uint32_t c) {
    m.indices.push_back(a);
    m.indices.push_back(b);
    m.indices.push_back(c);
}

// A face of a box: centre, outward normal n and in-face axes u, v with
// cross(u, v) = n, each scaled to the half extent.
void AddBoxFace(Mesh& m, const glm::vec3& centre, const glm::vec3& n, const glm::vec3& u, const glm::vec3& v) {
    const uint32_t base = Index(m);
    // The corners go round from -u-v, so the first triangle has cross(2u, 2u + 2v) = 4 cross(u,
    // v), which points along n.
    AddVertex(m, centre - u - v, n, {0.0f, 0.0f});
    AddVertex(m, centre + u - v, n, {1.0f, 0.0f});
    AddVertex(m, centre + u + v, n, {1.0f, 1.0f});
    AddVertex(m, centre - u + v, n, {0.0f, 1.0f});
    AddTriangle(m, base, base + 1, base + 2);
    AddTriangle(m, base, base + 2, base + 3);
}

// One ring of a solid of revolution about y: height, radius, and the normal's
// y and radial parts.
struct Ring {
    float y;
    float radius;
    // The two parts need not form a unit vector, as Revolve normalises them, but they must not
    // both be zero.
    float normalY;
    float normalRadial;
};

// Rings from the top down; a ring of radius zero is a pole. Two neighbouring
// rings at the same place (a crease) are joined by no triangles.
Mesh Revolve(const std::vector<Ring>& rings, int segments) {
    Mesh m;
    // Fewer than three segments would enclose no volume. The ring list itself must not be empty,
    // since its front and back are read next.
    const int seg = std::max(segments, 3);
    const float top = rings.front().y;
    const float span = std::max(top - rings.back().y, kEpsilon);
    // Each ring has one vertex more than it has segments: the last lies on the first but carries u
    // = 1 instead of 0, so the texture does not run backwards across the seam.
    const auto stride = static_cast<uint32_t>(seg + 1);
    for (const Ring& r : rings) {
        for (int j = 0; j <= seg; ++j) {
            const float phi = glm::two_pi<float>() * static_cast<float>(j) / static_cast<float>(seg);
            // Exact values close the seam, because the sine of a rounded two pi is not quite zero.
            const float c = j == seg ? 1.0f : std::cos(phi);
            const float s = j == seg ? 0.0f : std::sin(phi);
            AddVertex(m, {r.radius * c, r.y, r.radius * s}, glm::normalize(glm::vec3(r.normalRadial * c, r.normalY, r.normalRadial * s)),
                      {static_cast<float>(j) / static_cast<float>(seg), (top - r.y) / span});
        }
    }
    for (size_t i = 0; i + 1 < rings.size(); ++i) {
        const Ring& upper = rings[i];
        const Ring& lower = rings[i + 1];
        const bool upperPole = upper.radius <= kEpsilon;
        const bool lowerPole = lower.radius <= kEpsilon;
        if (std::abs(upper.y - lower.y) <= kEpsilon && std::abs(upper.radius - lower.radius) <= kEpsilon) continue;
        if (upperPole && lowerPole) continue;
        for (int j = 0; j < seg; ++j) {
            // a and b are neighbours on the upper ring, with d and c below them. With 8 segments
            // the stride is 9, so i = 1, j = 2 gives a = 11, b = 12, d = 20, c = 21.
            const uint32_t a = static_cast<uint32_t>(i) * stride + static_cast<uint32_t>(j);
            const uint32_t b = a + 1;
            const uint32_t d = a + stride;
            const uint32_t c = d + 1;
            // At an upper pole a and b coincide, at a lower one c and d do, so the triangle
            // without area is left out.
            if (!upperPole) AddTriangle(m, a, b, c);
            if (!lowerPole) AddTriangle(m, a, c, d);
        }
    }
    return m;
}

// Quarter circles of radius r from the top (centre y0 + ...) down to the
// equator, or from the equator to the bottom.
void AddHemisphere(std::vector<Ring>& rings, float centreY, float r, int quarterSteps, bool upper, bool skipFirst) {
    for (int k = skipFirst ? 1 : 0; k <= quarterSteps; ++k) {
        const float t = static_cast<float>(k) / static_cast<float>(quarterSteps) * glm::half_pi<float>();
        // The angle from +y: its cosine gives the height and its sine the radius, and the same
        // pair is the outward normal.
        const float theta = upper ? t : glm::half_pi<float>() + t;
        const float c = std::cos(theta);
        const float s = std::sin(theta);
        // The pole's radius is set to exactly zero, since r times a rounded sine could exceed
        // kEpsilon and Revolve would not see a pole.
        rings.push_back({centreY + r * c, (upper ? k == 0 : k == quarterSteps) ? 0.0f : r * s, c, s});
    }
}

// Positive when b lies counter-clockwise of a; for two edges of a triangle it is twice the signed
// area.
float Cross(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }

// Shoelace sum, positive for a counter-clockwise outline: the unit square's terms are 0, 1, 1, 0,
// giving an area of 1.
float SignedArea(const std::vector<glm::vec2>& p) {
    float a = 0.0f;
    for (size_t i = 0; i < p.size(); ++i) a += Cross(p[i], p[(i + 1) % p.size()]);
    return 0.5f * a;
}

bool InTriangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    // Counter-clockwise a, b, c; points on an edge count as inside.
    return Cross(b - a, p - a) >= -kEpsilon && Cross(c - b, p - b) >= -kEpsilon && Cross(a - c, p - c) >= -kEpsilon;
}

// True only for a proper crossing, where each segment has its ends clearly on both sides of the
// other. Touching and collinear overlap do not count, so a pinched outline passes.
bool SegmentsCross(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d) {
    const float d1 = Cross(b - a, c - a);
    const float d2 = Cross(b - a, d - a);
    const float d3 = Cross(d - c, a - c);
    const float d4 = Cross(d - c, b - c);
    return ((d1 > kEpsilon && d2 < -kEpsilon) || (d1 < -kEpsilon && d2 > kEpsilon)) &&
           ((d3 > kEpsilon && d4 < -kEpsilon) || (d3 < -kEpsilon && d4 > kEpsilon));
}

bool SelfIntersects(const std::vector<glm::vec2>& p) {
    const size_t n = p.size();
    // Tests each pair of edges that share no corner, which is quadratic in the corner count. For
    // four corners that leaves edges 0 with 2 and 1 with 3.
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) continue;  // neighbours through the closing edge
            if (SegmentsCross(p[i], p[(i + 1) % n], p[j], p[(j + 1) % n])) return true;
        }
    return false;
}

// Writes the float's bit pattern, so nothing is lost to decimal rounding; 0 and -0 give different
// keys. The comma keeps neighbouring numbers from running together.
void AppendBits(std::string& key, float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    key += std::to_string(bits);
    key += ',';
}

// All fields go into the key, even those a shape ignores: two boxes with different segment counts
// get separate meshes.
std::string KeyOf(const MeshShape& s) {
    std::string key = s.shape + '|';
    AppendBits(key, s.size.x);
    AppendBits(key, s.size.y);
    AppendBits(key, s.size.z);
    key += std::to_string(s.segments) + '|';
    for (auto p : s.points) {
        AppendBits(key, p.x);
        AppendBits(key, p.y);
    }
    return key;
}

}  // namespace

Mesh MeshFactory::Box(const glm::vec3& size) {
    // Six faces of four vertices make 24, because a corner needs a separate normal for each of its
    // three faces.
    Mesh m;
    const glm::vec3 h = size * 0.5f;
    const glm::vec3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
    // The front (-z, seen by the camera) has u to the right and v downwards.
    AddBoxFace(m, -z * h.z, -z, x * h.x, -y * h.y);
    AddBoxFace(m, z * h.z, z, -x * h.x, -y * h.y);
    AddBoxFace(m, x * h.x, x, z * h.z, -y * h.y);
    AddBoxFace(m, -x * h.x, -x, -z * h.z, -y * h.y);
    AddBoxFace(m, y * h.y, y, x * h.x, -z * h.z);
    AddBoxFace(m, -y * h.y, -y, x * h.x, z * h.z);
    return m;
}

Mesh MeshFactory::Quad(const glm::vec2& size) {
    Mesh m;
    AddBoxFace(m, glm::vec3(0.0f), {0, 0, -1}, {size.x * 0.5f, 0, 0}, {0, -size.y * 0.5f, 0});
    return m;
}

Mesh MeshFactory::Sphere(float diameter, int segments) { return Capsule(diameter, diameter, segments); }

Mesh MeshFactory::Capsule(float diameter, float height, int segments) {
    const float r = diameter * 0.5f;
    const float body = std::max(height - diameter, 0.0f);
    // Steps from pole to equator, at least 2. A sphere of 16 segments gets 4, so 5 rings above and
    // 4 below: 9 rings of 17 vertices.
    const int quarter = std::max(std::max(segments, 3) / 4, 2);
    std::vector<Ring> rings;
    AddHemisphere(rings, body * 0.5f, r, quarter, true, false);
    // With a straight part both equators are kept and Revolve joins them into the wall; without
    // one, the lower half skips its equator, which the upper half has already added.
    AddHemisphere(rings, -body * 0.5f, r, quarter, false, body <= kEpsilon);
    return Revolve(rings, segments);
}

Mesh MeshFactory::Cylinder(float diameter, float height, int segments) {
    const float r = diameter * 0.5f;
    const float h = height * 0.5f;
    // Each rim appears twice, once with the cap's normal and once with the wall's, which keeps the
    // edge sharp.
    return Revolve({{h, 0.0f, 1.0f, 0.0f},
                    {h, r, 1.0f, 0.0f},
                    {h, r, 0.0f, 1.0f},
                    {-h, r, 0.0f, 1.0f},
                    {-h, r, -1.0f, 0.0f},
                    {-h, 0.0f, -1.0f, 0.0f}},
                   segments);
}

std::vector<glm::vec2> MeshFactory::CleanOutline(const std::vector<glm::vec2>& outline) {
    std::vector<glm::vec2> p;
    p.reserve(outline.size());
    for (auto q : outline)
        if (p.empty() || glm::length(q - p.back()) > kEpsilon) p.push_back(q);
    while (p.size() > 1 && glm::length(p.front() - p.back()) <= kEpsilon) p.pop_back();
    // Drop corners on the line through their neighbours, until none is left.
    for (bool removed = true; removed && p.size() >= 3;) {
        removed = false;
        for (size_t i = 0; i < p.size() && p.size() >= 3; ++i) {
            const glm::vec2 prev = p[(i + p.size() - 1) % p.size()];
            const glm::vec2 next = p[(i + 1) % p.size()];
            // Makes the collinearity test relative to the lengths involved, so that a large
            // outline and a small one are judged alike.
            const float scale = glm::length(next - prev) * std::max(glm::length(p[i] - prev), glm::length(next - p[i]));
            if (std::abs(Cross(p[i] - prev, next - p[i])) <= 1e-6f * std::max(scale, kEpsilon)) {
                p.erase(p.begin() + static_cast<std::ptrdiff_t>(i));
                removed = true;
                // Removing a corner changes its neighbours' angles, so the scan starts again. In
                // (0,0), (1,0), (2,0), (2,2) the corner (1,0) goes and the next pass finds
                // nothing.
                break;
            }
        }
    }
    if (p.size() < 3) return {};
    if (SignedArea(p) < 0.0f) std::reverse(p.begin(), p.end());
    return p;
}

std::vector<uint32_t> MeshFactory::Triangulate(const std::vector<glm::vec2>& outline) {
    std::vector<uint32_t> out;
    if (outline.size() < 3) return out;
    // The corners not yet cut off, as indices into the outline. Each ear removes one, until a
    // single triangle remains.
    std::vector<uint32_t> left(outline.size());
    for (size_t i = 0; i < left.size(); ++i) left[i] = static_cast<uint32_t>(i);
    out.reserve((outline.size() - 2) * 3);
    // Counts the corners tried since the last ear was cut.
    size_t guard = 0;
    size_t i = 0;
    while (left.size() > 3) {
        if (guard++ > left.size()) return {};  // a full turn without an ear: not a simple polygon
        const size_t n = left.size();
        const uint32_t ia = left[(i + n - 1) % n], ib = left[i % n], ic = left[(i + 1) % n];
        const glm::vec2 a = outline[ia], b = outline[ib], c = outline[ic];
        const float turn = Cross(b - a, c - b);
        // Only a corner that turns left is an ear; one on the line through its
        // neighbours waits until a neighbour has gone.
        bool ear = turn > 0.0f;
        for (size_t k = 0; ear && k < n; ++k) {
            const uint32_t q = left[k];
            if (q == ia || q == ib || q == ic) continue;
            const glm::vec2 p = outline[q];
            // Corners shared with the ear's corners (a pinched outline) do not block it.
            if (p == a || p == b || p == c) continue;
            // A remaining corner inside the candidate or on its edge means that cutting here could
            // cover ground outside the polygon.
            if (InTriangle(p, a, b, c)) ear = false;
        }
        if (!ear) {
            i = (i + 1) % n;
            continue;
        }
        out.push_back(ia);
        out.push_back(ib);
        out.push_back(ic);
        left.erase(left.begin() + static_cast<std::ptrdiff_t>(i % n));
        // After the erase, i already points at the next corner and wraps only if the last one
        // went. A square yields 3, 0, 1 and then 1, 2, 3.
        i = i % left.size();
        guard = 0;
    }
    out.push_back(left[0]);
    out.push_back(left[1]);
    out.push_back(left[2]);
    return out;
}

Mesh MeshFactory::ExtrudePolygon(const std::vector<glm::vec2>& outline, float depth) {
    const std::vector<glm::vec2> p = CleanOutline(outline);
    // These checks come before Triangulate, which expects a simple outline and does not itself
    // look for crossings.
    if (p.size() < 3 || std::abs(SignedArea(p)) <= kEpsilon || SelfIntersects(p)) return {};
    const std::vector<uint32_t> caps = Triangulate(p);
    if (caps.empty()) return {};

    Mesh m;
    const float zf = -depth * 0.5f;
    const float zb = depth * 0.5f;
    glm::vec2 lo = p[0], hi = p[0];
    for (auto q : p) {
        lo = glm::min(lo, q);
        hi = glm::max(hi, q);
    }
    const glm::vec2 extent = glm::max(hi - lo, glm::vec2(kEpsilon));
    // Fits the outline's bounding box to the whole image, with v = 0 at the highest y. Over x 0..2
    // and y 0..4, the corner (0, 1) gets (0, 0.75).
    auto capUv = [&](glm::vec2 q) { return glm::vec2((q.x - lo.x) / extent.x, (hi.y - q.y) / extent.y); };

    // Front cap, facing the camera: the outline's triangles turned over.
    const uint32_t front = Index(m);
    for (auto q : p) AddVertex(m, {q, zf}, {0, 0, -1}, capUv(q));
    for (size_t t = 0; t < caps.size(); t += 3) AddTriangle(m, front + caps[t], front + caps[t + 2], front + caps[t + 1]);
    const uint32_t back = Index(m);
    for (auto q : p) AddVertex(m, {q, zb}, {0, 0, 1}, capUv(q));
    // Counter-clockwise in x and y already faces +z, so the back cap keeps the order.
    for (size_t t = 0; t < caps.size(); t += 3) AddTriangle(m, back + caps[t], back + caps[t + 1], back + caps[t + 2]);

    // Sides: one flat quad per edge, its normal to the right of the
    // counter-clockwise outline.
    float along = 0.0f;
    for (size_t i = 0; i < p.size(); ++i) {
        const glm::vec2 a = p[i], b = p[(i + 1) % p.size()];
        const glm::vec2 e = b - a;
        const float len = glm::length(e);
        // The length cannot be zero, as CleanOutline removed repeated corners. A bottom edge
        // running along +x gets the normal (0, -1, 0), pointing outwards.
        const glm::vec3 n = glm::vec3(e.y / len, -e.x / len, 0.0f);
        const uint32_t base = Index(m);
        AddVertex(m, {a, zf}, n, {along, 0.0f});
        AddVertex(m, {b, zf}, n, {along + len, 0.0f});
        AddVertex(m, {b, zb}, n, {along + len, 1.0f});
        AddVertex(m, {a, zb}, n, {along, 1.0f});
        AddTriangle(m, base, base + 1, base + 2);
        AddTriangle(m, base, base + 2, base + 3);
        // u is measured in outline length and not scaled to 1: round a unit square it runs from 0
        // to 4.
        along += len;
    }
    return m;
}

Mesh MeshFactory::Build(const MeshShape& s) {
    const glm::vec3 size = s.size;
    if (s.shape == "box") return Box(size);
    if (s.shape == "quad") return Quad({size.x, size.y});
    if (s.shape == "sphere") return Sphere(size.x, s.segments);
    if (s.shape == "capsule") return Capsule(size.x, std::max(size.y, size.x), s.segments);
    if (s.shape == "cylinder") return Cylinder(size.x, size.y, s.segments);
    if (s.shape == "polygon") {
        std::vector<glm::vec2> scaled;
        scaled.reserve(s.points.size());
        // Scaling comes before extrusion so that side normals and tolerances fit the final size.
        // If a negative factor mirrors the outline, CleanOutline restores its winding.
        for (auto q : s.points) scaled.push_back(q * glm::vec2(size.x, size.y));
        Mesh m = ExtrudePolygon(scaled, size.z);
        // ExtrudePolygon reports failure by an empty mesh, which becomes an exception here.
        if (m.positions.empty())
            throw std::invalid_argument("polygon outline needs three or more corners enclosing an area, without crossing itself");
        return m;
    }
    throw std::invalid_argument("unknown mesh shape \"" + s.shape +
                                "\" (box, quad, sphere, capsule, cylinder or polygon)");
}

std::shared_ptr<Mesh> MeshFactory::Shared(const MeshShape& shape) {
    // Weak pointers let a mesh die with its last user. No lock guards the table, so calls must not
    // overlap between threads.
    static std::unordered_map<std::string, std::weak_ptr<Mesh>> cache;
    const std::string key = KeyOf(shape);
    if (auto it = cache.find(key); it != cache.end())
        if (auto mesh = it->second.lock()) return mesh;
    // Build may throw; the table is still untouched then, so a bad shape leaves no entry.
    auto mesh = std::make_shared<Mesh>(Build(shape));
    // Forget shapes nobody uses any more, so that the table stays small.
    for (auto it = cache.begin(); it != cache.end();)
        it = it->second.expired() ? cache.erase(it) : std::next(it);
    cache[key] = mesh;
    return mesh;
}

}  // namespace engine
