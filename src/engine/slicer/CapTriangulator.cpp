#include "engine/slicer/CapTriangulator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace engine {
namespace {

using P = glm::dvec2;
constexpr size_t kNone = std::numeric_limits<size_t>::max();
// A point nearer than this (times the size of the cap) to a line is on it,
// well above the rounding of float positions. A corner that near the line
// through its neighbours is flat (the cut leaves one wherever it crosses an
// edge of the mesh inside a flat face): never an ear, as the triangle would
// have no area. A corner that near an ear blocks it, as the ear's new edge
// would run through it.
constexpr double kOnLine = 2e-6;

double Cross(const P& a, const P& b) { return a.x * b.y - a.y * b.x; }
double Length2(const P& a) { return a.x * a.x + a.y * a.y; }

struct Geometry {
    std::vector<P> pts;
    double onLine = 0.0;  // kOnLine times the size
};

// Distance of q to the left of the line from a to b (negative on its right).
double LeftOf(const P& a, const P& b, const P& q) {
    const double len = std::sqrt(Length2(b - a));
    return len > 0.0 ? Cross(b - a, q - a) / len : std::sqrt(Length2(q - a));
}

double SegmentDistance(const P& q, const P& a, const P& b) {
    const P ab = b - a;
    const double len2 = Length2(ab);
    const double t = len2 > 0.0 ? std::clamp(glm::dot(q - a, ab) / len2, 0.0, 1.0) : 0.0;
    return std::sqrt(Length2(q - (a + ab * t)));
}

// Inside the counter-clockwise triangle, or on (near) one of its sides.
bool InTriangle(const P& q, const P& a, const P& b, const P& c, double tolerance) {
    if (LeftOf(a, b, q) > 0.0 && LeftOf(b, c, q) > 0.0 && LeftOf(c, a, q) > 0.0) return true;
    return SegmentDistance(q, a, b) <= tolerance || SegmentDistance(q, b, c) <= tolerance ||
           SegmentDistance(q, c, a) <= tolerance;
}

bool PointInLoop(const Geometry& g, const P& q, const std::vector<uint32_t>& loop) {
    bool inside = false;
    for (size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++) {
        const P& a = g.pts[loop[i]];
        const P& b = g.pts[loop[j]];
        if ((a.y > q.y) != (b.y > q.y) && q.x < (b.x - a.x) * (q.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

// Segments a-b and c-d cross each other, each passing more than e from the
// other's ends.
bool ProperlyCross(const P& a, const P& b, const P& c, const P& d, double e) {
    const double d1 = LeftOf(a, b, c), d2 = LeftOf(a, b, d);
    const double d3 = LeftOf(c, d, a), d4 = LeftOf(c, d, b);
    return ((d1 > e && d2 < -e) || (d1 < -e && d2 > e)) && ((d3 > e && d4 < -e) || (d3 < -e && d4 > e));
}

// True when segment a-b crosses an edge of `loop` that does not end at a or b.
bool CrossesLoop(const Geometry& g, const P& a, const P& b, const std::vector<uint32_t>& loop) {
    for (size_t i = 0; i < loop.size(); ++i) {
        const P& c = g.pts[loop[i]];
        const P& d = g.pts[loop[(i + 1) % loop.size()]];
        if (c == a || c == b || d == a || d == b) continue;
        if (ProperlyCross(a, b, c, d, g.onLine)) return true;
    }
    return false;
}

// Joins `hole` (clockwise) to `poly` (counter-clockwise) by a bridge from the
// hole's rightmost corner to the nearest corner of `poly` it can see; `others`
// are the holes still to be joined, which the bridge must not cross either.
void Bridge(const Geometry& g, std::vector<uint32_t>& poly, const std::vector<uint32_t>& hole,
            const std::vector<const std::vector<uint32_t>*>& others) {
    size_t m = 0;
    for (size_t i = 1; i < hole.size(); ++i) {
        const P& p = g.pts[hole[i]];
        const P& best = g.pts[hole[m]];
        if (p.x > best.x || (p.x == best.x && p.y < best.y)) m = i;
    }
    const P M = g.pts[hole[m]];
    std::vector<size_t> order(poly.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return Length2(g.pts[poly[a]] - M) < Length2(g.pts[poly[b]] - M);
    });
    size_t chosen = order.front();
    for (size_t k : order) {
        const P& Q = g.pts[poly[k]];
        if (Q == M) {
            chosen = k;
            break;
        }
        if (CrossesLoop(g, M, Q, poly) || CrossesLoop(g, M, Q, hole)) continue;
        bool blocked = false;
        for (const auto* other : others)
            if (CrossesLoop(g, M, Q, *other)) blocked = true;
        if (blocked) continue;
        const P mid = (M + Q) * 0.5;
        if (!PointInLoop(g, mid, poly) || PointInLoop(g, mid, hole)) continue;
        for (const auto* other : others)
            if (PointInLoop(g, mid, *other)) blocked = true;
        if (blocked) continue;
        chosen = k;
        break;
    }
    std::vector<uint32_t> joined;
    joined.reserve(poly.size() + hole.size() + 2);
    joined.insert(joined.end(), poly.begin(), poly.begin() + static_cast<std::ptrdiff_t>(chosen) + 1);
    for (size_t i = 0; i <= hole.size(); ++i) joined.push_back(hole[(m + i) % hole.size()]);
    joined.insert(joined.end(), poly.begin() + static_cast<std::ptrdiff_t>(chosen), poly.end());
    poly = std::move(joined);
}

void Emit(std::vector<uint32_t>& out, uint32_t a, uint32_t b, uint32_t c) {
    // A triangle with a repeated corner (across a bridge) covers nothing; its
    // two real edges cancel, so leaving it out keeps the cap closed.
    if (a == b || b == c || c == a) return;
    out.push_back(a);
    out.push_back(b);
    out.push_back(c);
}

// Ear clipping of one counter-clockwise polygon whose corners may repeat
// where a bridge joins a hole. Among the ears it cuts the best-shaped one.
void ClipEars(const Geometry& g, const std::vector<uint32_t>& poly, std::vector<uint32_t>& out) {
    const size_t n = poly.size();
    if (n < 3) return;
    std::vector<size_t> prev(n), next(n);
    for (size_t i = 0; i < n; ++i) {
        prev[i] = (i + n - 1) % n;
        next[i] = (i + 1) % n;
    }
    size_t remaining = n;
    size_t start = 0;
    // Whether the corner at i is an ear: it turns left by more than
    // `tolerance` and no other corner comes within `tolerance` of it. Its
    // quality is largest for the best-shaped triangles (at most 1 / sqrt(3);
    // -1 for no ear).
    auto earQuality = [&](size_t i, double tolerance) {
        const uint32_t ia = poly[prev[i]], ib = poly[i], ic = poly[next[i]];
        // The tip of a spike, out to b and back to the same corner, goes
        // first: it covers nothing and leaves no triangle.
        if (ia == ic) return 2.0;
        const P &a = g.pts[ia], &b = g.pts[ib], &c = g.pts[ic];
        // A flat corner is no ear: it would leave a triangle without area.
        if (LeftOf(a, c, b) >= -tolerance) return -1.0;
        const P lo = glm::min(glm::min(a, b), c) - P(tolerance), hi = glm::max(glm::max(a, b), c) + P(tolerance);
        for (size_t j = next[next[i]]; j != prev[i]; j = next[j]) {
            const uint32_t iq = poly[j];
            if (iq == ia || iq == ib || iq == ic) continue;
            const P& q = g.pts[iq];
            if (q.x < lo.x || q.y < lo.y || q.x > hi.x || q.y > hi.y) continue;
            if (q == a || q == b || q == c) continue;
            if (InTriangle(q, a, b, c, tolerance)) return -1.0;
        }
        // Where the outline touches itself (a pinch, a bridge to a hole), a
        // corner repeats; the new edge a-c must still stay inside.
        for (size_t j = next[i]; next[j] != prev[i]; j = next[j]) {
            const P &p = g.pts[poly[j]], &q = g.pts[poly[next[j]]];
            if (p == a || p == c || q == a || q == c) continue;
            if (ProperlyCross(a, c, p, q, tolerance)) return -1.0;
        }
        return Cross(b - a, c - b) / (Length2(b - a) + Length2(c - b) + Length2(a - c));
    };
    // Ear qualities are kept and only the two corners beside a cut are
    // looked at again; all are when no ear is left (a cut can also free an
    // ear it blocked).
    std::vector<double> quality(n);
    auto rateAll = [&](double tolerance) {
        size_t i = start;
        for (size_t k = 0; k < remaining; ++k, i = next[i]) quality[i] = earQuality(i, tolerance);
    };
    auto bestEar = [&]() {
        size_t best = kNone;
        size_t i = start;
        for (size_t k = 0; k < remaining; ++k, i = next[i])
            if (quality[i] >= 0.0 && (best == kNone || quality[i] > quality[best])) best = i;
        return best;
    };
    rateAll(g.onLine);
    while (remaining > 3) {
        size_t cut = bestEar();
        if (cut == kNone) {
            rateAll(g.onLine);
            cut = bestEar();
        }
        // In a cap thinner than the rounding of its points, any ear at all;
        // failing that, the sharpest corner.
        bool exact = false;
        if (cut == kNone) {
            rateAll(0.0);
            cut = bestEar();
            exact = true;
        }
        if (cut == kNone) {
            double bestTurn = -std::numeric_limits<double>::infinity();
            size_t i = start;
            for (size_t k = 0; k < remaining; ++k, i = next[i]) {
                const double turn = Cross(g.pts[poly[i]] - g.pts[poly[prev[i]]], g.pts[poly[next[i]]] - g.pts[poly[i]]);
                if (turn > bestTurn) {
                    bestTurn = turn;
                    cut = i;
                }
            }
        }
        Emit(out, poly[prev[cut]], poly[cut], poly[next[cut]]);
        next[prev[cut]] = next[cut];
        prev[next[cut]] = prev[cut];
        start = next[cut];
        --remaining;
        if (exact) {
            rateAll(g.onLine);
        } else {
            quality[prev[cut]] = earQuality(prev[cut], g.onLine);
            quality[next[cut]] = earQuality(next[cut], g.onLine);
        }
    }
    Emit(out, poly[prev[start]], poly[start], poly[next[start]]);
}

}  // namespace

double CapTriangulator::SignedArea2(const std::vector<glm::vec2>& points, const std::vector<uint32_t>& loop) {
    double a = 0.0;
    for (size_t i = 0; i < loop.size(); ++i) {
        const P u = points[loop[i]];
        const P v = points[loop[(i + 1) % loop.size()]];
        a += Cross(u, v);
    }
    return a;
}

std::vector<uint32_t> CapTriangulator::Fill(const std::vector<glm::vec2>& points,
                                            const std::vector<std::vector<uint32_t>>& loops) {
    std::vector<uint32_t> out;
    Geometry g;
    g.pts.assign(points.begin(), points.end());
    P lo(std::numeric_limits<double>::infinity()), hi(-std::numeric_limits<double>::infinity());
    for (const auto& loop : loops)
        for (uint32_t i : loop) {
            lo = glm::min(lo, g.pts[i]);
            hi = glm::max(hi, g.pts[i]);
        }
    if (!(lo.x <= hi.x)) return out;
    const double size2 = std::max(Length2(hi - lo), 1e-12);
    g.onLine = kOnLine * std::sqrt(size2);

    std::vector<size_t> outlines, holes;
    std::vector<double> area(loops.size(), 0.0);
    for (size_t i = 0; i < loops.size(); ++i) {
        if (loops[i].size() < 3) continue;
        area[i] = SignedArea2(points, loops[i]);
        (area[i] >= 0.0 ? outlines : holes).push_back(i);
    }
    // Each hole goes to the smallest outline around it.
    std::vector<std::vector<size_t>> holesOf(loops.size());
    for (size_t h : holes) {
        const P q = g.pts[loops[h].front()];
        size_t owner = kNone;
        for (size_t o : outlines)
            if (PointInLoop(g, q, loops[o]) && (owner == kNone || area[o] < area[owner])) owner = o;
        if (owner != kNone) {
            holesOf[owner].push_back(h);
            continue;
        }
        // A hole with no outline is filled on its own, seen from behind.
        Geometry mirrored = g;
        for (P& p : mirrored.pts) p.x = -p.x;
        ClipEars(mirrored, loops[h], out);
    }
    for (size_t o : outlines) {
        std::vector<size_t>& mine = holesOf[o];
        auto maxX = [&](size_t h) {
            double x = -std::numeric_limits<double>::infinity();
            for (uint32_t i : loops[h]) x = std::max(x, g.pts[i].x);
            return x;
        };
        std::stable_sort(mine.begin(), mine.end(), [&](size_t a, size_t b) { return maxX(a) > maxX(b); });
        std::vector<uint32_t> poly = loops[o];
        for (size_t k = 0; k < mine.size(); ++k) {
            std::vector<const std::vector<uint32_t>*> others;
            for (size_t j = k + 1; j < mine.size(); ++j) others.push_back(&loops[mine[j]]);
            Bridge(g, poly, loops[mine[k]], others);
        }
        ClipEars(g, poly, out);
    }
    return out;
}

}  // namespace engine
