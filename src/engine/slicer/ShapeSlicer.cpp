/*
 * Turns boxes, circles, capsules and point sets into convex counter-clockwise outlines and cuts
 * such an outline by a line. Slice takes the hull of its input, deals the corners out to two
 * sides, and hands each side to Piece, which measures it and splits it into polygons that
 * PolygonHull accepts. The helpers rely on counter-clockwise order: areas come out positive and
 * left turns mark the corners to keep, which is why both Slice and Piece pass their input through
 * ConvexOutline first.
 */
#include "engine/slicer/ShapeSlicer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/constants.hpp>

#include "engine/physics/PolygonHull.h"

namespace engine {
namespace {

using D2 = glm::dvec2;

// Positive when the path o, a, b turns left, zero when it is straight: (0, 0), (1, 0), (1, 1)
// gives 1.
double Cross(const D2& o, const D2& a, const D2& b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

bool Finite(const glm::vec2& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Twice the signed area, positive for counter-clockwise order; a unit square gives 2.
double Area2(const std::vector<glm::vec2>& p) {
    double a = 0.0;
    for (size_t i = 0; i < p.size(); ++i) {
        const D2 u = p[i], v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return a;
}

// Area and centroid of a counter-clockwise polygon.
void Measure(const std::vector<glm::vec2>& p, float& area, glm::vec2& centroid) {
    double a2 = 0.0;
    D2 c(0.0);
    if (p.empty()) {
        area = 0.0f;
        centroid = glm::vec2(0.0f);
        return;
    }
    const D2 origin = p.front();  // about a corner, for precision far from the origin
    for (size_t i = 0; i < p.size(); ++i) {
        const D2 u = D2(p[i]) - origin, v = D2(p[(i + 1) % p.size()]) - origin;
        // Each edge forms a triangle with the origin corner. For (0, 0), (3, 0), (0, 3) just the
        // middle edge counts, with w = 9: the area is 4.5, and c = (27, 27) over 3 * 9 gives the
        // centroid (1, 1).
        const double w = u.x * v.y - v.x * u.y;
        a2 += w;
        c += (u + v) * w;
    }
    area = static_cast<float>(std::max(a2 * 0.5, 0.0));
    centroid = a2 > 0.0 ? glm::vec2(origin + c / (3.0 * a2)) : glm::vec2(origin);
}

// Corners at least twice PolygonHull's weld distance apart, strictly convex.
std::vector<glm::vec2> Clean(const std::vector<glm::vec2>& outline) {
    const float weld2 = 4.0f * PolygonHull::kWeld * PolygonHull::kWeld;
    std::vector<glm::vec2> p;
    for (const glm::vec2& q : outline) {
        const glm::vec2 d = p.empty() ? glm::vec2(1e9f) : q - p.back();
        if (glm::dot(d, d) >= weld2) p.push_back(q);
    }
    // The outline is a ring, so its last corners must keep their distance from the first one as
    // well.
    while (p.size() > 1) {
        const glm::vec2 d = p.front() - p.back();
        if (glm::dot(d, d) >= weld2) break;
        p.pop_back();
    }
    // Removing a corner changes the angle at its neighbours, so the search starts again after each
    // removal.
    for (bool removed = true; removed && p.size() >= 3;) {
        removed = false;
        for (size_t i = 0; i < p.size(); ++i) {
            const D2 a = p[(i + p.size() - 1) % p.size()], b = p[i], c = p[(i + 1) % p.size()];
            // Scaled by the edge lengths, so the test measures how flat the corner is and not how
            // large the outline is.
            const double scale = glm::length(c - a) * std::max(glm::length(b - a), glm::length(c - b));
            if (Cross(a, b, c) <= 1e-6 * scale) {
                p.erase(p.begin() + static_cast<std::ptrdiff_t>(i));
                removed = true;
                break;
            }
        }
    }
    if (p.size() < 3) p.clear();
    return p;
}

// The corners of `p` from i to j, going round.
std::vector<glm::vec2> Chain(const std::vector<glm::vec2>& p, size_t i, size_t j) {
    std::vector<glm::vec2> out;
    for (size_t k = i;; k = (k + 1) % p.size()) {
        out.push_back(p[k]);
        if (k == j) break;
    }
    return out;
}

// Splits a strictly convex polygon into convex parts of at most kMaxPoints
// corners along diagonals, choosing the diagonal that keeps the smaller side
// largest.
void SplitConvex(const std::vector<glm::vec2>& p, std::vector<std::vector<glm::vec2>>& parts) {
    const size_t n = p.size();
    const auto maxPoints = static_cast<size_t>(PolygonHull::kMaxPoints);
    if (n <= maxPoints) {
        parts.push_back(p);
        return;
    }
    // Up to twice the limit less two, two balanced halves; beyond that, a
    // full part is cut off and the rest split again.
    const size_t first = n <= 2 * maxPoints - 2 ? n / 2 + 1 : maxPoints;
    size_t best = 0;
    double bestArea = -1.0;
    for (size_t i = 0; i < n; ++i) {
        const std::vector<glm::vec2> a = Chain(p, i, (i + first - 1) % n);
        const std::vector<glm::vec2> b = Chain(p, (i + first - 1) % n, i);
        const double smaller = std::min(Area2(a), Area2(b));
        if (smaller > bestArea) {
            bestArea = smaller;
            best = i;
        }
    }
    SplitConvex(Chain(p, best, (best + first - 1) % n), parts);
    SplitConvex(Chain(p, (best + first - 1) % n, best), parts);
}

// Both ends are included, so there are segments + 1 points; segments must be above zero.
std::vector<glm::vec2> RegularArc(const glm::vec2& centre, float radius, float from, int segments, float span) {
    std::vector<glm::vec2> out;
    for (int i = 0; i <= segments; ++i) {
        const float a = from + span * static_cast<float>(i) / static_cast<float>(segments);
        out.push_back(centre + radius * glm::vec2(std::cos(a), std::sin(a)));
    }
    return out;
}

}  // namespace

std::vector<glm::vec2> ShapeSlicer::BoxOutline(const glm::vec2& centre, const glm::vec2& size, float angle) {
    if (!(size.x > 0.0f && size.y > 0.0f) || !Finite(centre) || !std::isfinite(angle)) return {};
    const glm::vec2 ax = glm::vec2(std::cos(angle), std::sin(angle)) * (size.x * 0.5f);
    const glm::vec2 ay = glm::vec2(-std::sin(angle), std::cos(angle)) * (size.y * 0.5f);
    return {centre - ax - ay, centre + ax - ay, centre + ax + ay, centre - ax + ay};
}

std::vector<glm::vec2> ShapeSlicer::CircleOutline(const glm::vec2& centre, float radius) {
    if (!(radius > 0.0f) || !Finite(centre) || !std::isfinite(radius)) return {};
    std::vector<glm::vec2> out = RegularArc(centre, radius, 0.0f, kCircleSegments, glm::two_pi<float>());
    out.pop_back();  // the first corner again
    return out;
}

std::vector<glm::vec2> ShapeSlicer::CapsuleOutline(const glm::vec2& a, const glm::vec2& b, float radius) {
    if (!(radius > 0.0f) || !Finite(a) || !Finite(b) || !std::isfinite(radius)) return {};
    const glm::vec2 d = b - a;
    if (glm::length(d) <= PolygonHull::kWeld) return CircleOutline((a + b) * 0.5f, radius);
    const float along = std::atan2(d.y, d.x);
    const int half = kCircleSegments / 2;
    // The straight sides are the edges between the two arcs. With a = (0, 0), b = (2, 0) and
    // radius 1, the first arc runs from (2, -1) to (2, 1) and the second from (0, 1) to (0, -1).
    std::vector<glm::vec2> out = RegularArc(b, radius, along - glm::half_pi<float>(), half, glm::pi<float>());
    const std::vector<glm::vec2> back = RegularArc(a, radius, along + glm::half_pi<float>(), half, glm::pi<float>());
    out.insert(out.end(), back.begin(), back.end());
    return out;
}

std::vector<glm::vec2> ShapeSlicer::ConvexOutline(const std::vector<glm::vec2>& points) {
    std::vector<glm::vec2> sorted;
    for (const glm::vec2& p : points)
        if (Finite(p)) sorted.push_back(p);
    std::sort(sorted.begin(), sorted.end(),
              [](const glm::vec2& a, const glm::vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    if (sorted.size() < 3) return {};
    // Monotone chain; points on an edge are left out.
    std::vector<glm::vec2> h(2 * sorted.size());
    size_t k = 0;
    for (const glm::vec2& p : sorted) {
        while (k >= 2 && Cross(h[k - 2], h[k - 1], p) <= 0.0) --k;
        h[k++] = p;
    }
    // The bound t keeps the upper chain from removing corners of the finished lower chain. The
    // walk ends at the first point, which is then stored twice; the resize drops the copy.
    for (size_t i = sorted.size() - 1, t = k + 1; i-- > 0;) {
        while (k >= t && Cross(h[k - 2], h[k - 1], sorted[i]) <= 0.0) --k;
        h[k++] = sorted[i];
    }
    h.resize(k - 1);
    if (h.size() < 3 || Area2(h) <= 0.0) return {};
    return h;
}

std::optional<SliceLine> ShapeSlicer::LineOfPlane(const glm::vec3& point, const glm::vec3& normal) {
    const glm::dvec3 n = normal;
    const double len = glm::length(n);
    const glm::dvec2 m(n.x, n.y);
    const double mLen = glm::length(m);
    if (!std::isfinite(len) || !(len > 0.0) || mLen <= 1e-6 * len) return std::nullopt;
    // In z = 0: dot(p, m) = dot(point, n).
    const double c = glm::dot(glm::dvec3(point), n);
    SliceLine line;
    line.normal = glm::vec2(m / mLen);
    // The point of the line nearest the origin. For the plane through (2, 0, 3) with normal (1, 0,
    // 1), c = 5 and m = (1, 0) give (5, 0), where x + z = 5 meets z = 0.
    line.point = glm::vec2(m * (c / (mLen * mLen)));
    if (!Finite(line.point)) return std::nullopt;
    return line;
}

ShapePiece ShapeSlicer::Piece(const std::vector<glm::vec2>& outline) {
    ShapePiece piece;
    piece.outline = ConvexOutline(outline);
    Measure(piece.outline, piece.area, piece.centroid);
    // Area and centroid are already set when a sliver returns here, so callers can still count its
    // area.
    if (!(piece.area >= kMinArea)) return piece;
    const std::vector<glm::vec2> clean = Clean(piece.outline);
    if (clean.empty()) return piece;
    std::vector<std::vector<glm::vec2>> split;
    SplitConvex(clean, split);
    for (const auto& part : split) {
        std::vector<glm::vec2> hull;
        std::string reason;
        if (PolygonHull::Make(part, hull, reason)) piece.parts.push_back(std::move(hull));
    }
    return piece;
}

std::optional<ShapePieces> ShapeSlicer::Slice(const std::vector<glm::vec2>& outline, const SliceLine& line) {
    const glm::dvec2 n = line.normal;
    const double len = glm::length(n);
    if (!Finite(line.point) || !Finite(line.normal) || !(len > 0.0)) return std::nullopt;
    const std::vector<glm::vec2> p = ConvexOutline(outline);
    if (p.empty()) return std::nullopt;
    std::vector<double> d(p.size());
    bool neg = false, pos = false;
    for (size_t i = 0; i < p.size(); ++i) {
        d[i] = glm::dot(glm::dvec2(p[i]) - glm::dvec2(line.point), n) / len;
        // Snapping to exactly zero lets the sign tests below treat the corner as on the line, so
        // no crossing is made right beside it.
        if (std::abs(d[i]) <= kOnLine) d[i] = 0.0;
        neg = neg || d[i] < 0.0;
        pos = pos || d[i] > 0.0;
    }
    if (!neg || !pos) return std::nullopt;
    std::vector<glm::vec2> negative, positive;
    for (size_t i = 0; i < p.size(); ++i) {
        const size_t j = (i + 1) % p.size();
        // A corner on the line goes to both sides. A crossing is added only between strictly
        // opposite signs: d = -1 and 1 give t = -1 / -2 = 0.5, the middle of the edge.
        if (d[i] <= 0.0) negative.push_back(p[i]);
        if (d[i] >= 0.0) positive.push_back(p[i]);
        if ((d[i] < 0.0 && d[j] > 0.0) || (d[i] > 0.0 && d[j] < 0.0)) {
            const double t = d[i] / (d[i] - d[j]);
            const glm::vec2 q = glm::vec2(glm::dvec2(p[i]) + (glm::dvec2(p[j]) - glm::dvec2(p[i])) * t);
            negative.push_back(q);
            positive.push_back(q);
        }
    }
    return ShapePieces{Piece(negative), Piece(positive)};
}

}  // namespace engine
