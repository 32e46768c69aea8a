/*
 * Reduces loose points to a convex polygon, or checks an outline, and gives the reason in words
 * when it refuses. Make goes through a finite check with welding, the count limits, a monotone
 * chain hull and an area test, each relying on the ones before. CheckOutline keeps the points in
 * order and changes them only by removing a closing duplicate.
 */
#include "engine/physics/PolygonHull.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
bool Finite(const glm::vec2& p) { return std::isfinite(p.x) && std::isfinite(p.y); }
float Cross(const glm::vec2& o, const glm::vec2& a, const glm::vec2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}
float Distance2(const glm::vec2& a, const glm::vec2& b) {
    const glm::vec2 d = a - b;
    return d.x * d.x + d.y * d.y;
}
}  // namespace

float PolygonHull::SignedArea2(const std::vector<glm::vec2>& p) {
    float a = 0.0f;
    for (size_t i = 0, n = p.size(); i < n; ++i) {
        const glm::vec2& u = p[i];
        const glm::vec2& v = p[(i + 1) % n];
        a += u.x * v.y - v.x * u.y;
    }
    return a;
}

bool PolygonHull::Make(const std::vector<glm::vec2>& points, std::vector<glm::vec2>& hull, std::string& reason,
                       int* dropped) {
    // hull is emptied before points is read, so the two must not be the same vector. After a
    // failure it stays empty.
    hull.clear();
    if (dropped) *dropped = 0;
    std::vector<glm::vec2> unique;
    unique.reserve(points.size());
    for (const glm::vec2& p : points) {
        if (!Finite(p)) {
            reason = "a point is not a finite number";
            return false;
        }
        bool seen = false;
        // Each point is compared with those kept so far: of x = 0, 0.004 and 0.008 the second is
        // welded to the first, and the third stays because it is 0.008 away from the one kept.
        for (const glm::vec2& q : unique)
            if (Distance2(p, q) < kWeld * kWeld) {
                seen = true;
                break;
            }
        if (!seen) unique.push_back(p);
    }
    if (unique.size() < 3) {
        reason = "it has " + std::to_string(unique.size()) + " distinct points, a polygon needs 3";
        return false;
    }
    // Counted before the hull is made, so nine distinct points are refused even when only four are
    // corners.
    if (unique.size() > static_cast<size_t>(kMaxPoints)) {
        reason = "it has " + std::to_string(unique.size()) + " distinct points, at most " +
                 std::to_string(kMaxPoints) + " are allowed";
        return false;
    }
    // Monotone chain; collinear points are left out.
    std::vector<glm::vec2> sorted = unique;
    std::sort(sorted.begin(), sorted.end(),
              [](const glm::vec2& a, const glm::vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    std::vector<glm::vec2> h(2 * sorted.size());
    size_t k = 0;
    for (const glm::vec2& p : sorted) {
        while (k >= 2 && Cross(h[k - 2], h[k - 1], p) <= 0.0f) --k;
        h[k++] = p;
    }
    // Walks back for the upper chain; t keeps it from popping the finished lower chain. It ends on
    // the starting point again, which the resize cuts off.
    for (size_t i = sorted.size() - 1, t = k + 1; i-- > 0;) {
        const glm::vec2& p = sorted[i];
        while (k >= t && Cross(h[k - 2], h[k - 1], p) <= 0.0f) --k;
        h[k++] = p;
    }
    h.resize(k > 0 ? k - 1 : 0);
    if (h.size() < 3) {
        reason = "its points lie on one line";
        return false;
    }
    if (SignedArea2(h) * 0.5f < kMinArea) {
        reason = "it has no area";
        return false;
    }
    // A square with one extra point on an edge has 5 distinct points and 4 corners, so this gives
    // 1.
    if (dropped) *dropped = static_cast<int>(unique.size() - h.size());
    hull = std::move(h);
    return true;
}

bool PolygonHull::CheckOutline(std::vector<glm::vec2>& points, bool loop, std::string& reason) {
    for (const glm::vec2& p : points)
        if (!Finite(p)) {
            reason = "a point is not a finite number";
            return false;
        }
    if (loop && points.size() >= 2 && Distance2(points.front(), points.back()) <= kWeld * kWeld) points.pop_back();
    const size_t need = loop ? 3 : 2;
    if (points.size() < need) {
        reason = "it has " + std::to_string(points.size()) + " points, " + (loop ? "a loop" : "an edge") +
                 " needs " + std::to_string(need);
        return false;
    }
    // Four points make 4 edges in a loop, the last from point 3 to point 0, but 3 in an open
    // outline.
    const size_t edges = loop ? points.size() : points.size() - 1;
    for (size_t i = 0; i < edges; ++i) {
        const size_t j = (i + 1) % points.size();
        if (Distance2(points[i], points[j]) <= kWeld * kWeld) {
            reason = "points " + std::to_string(i) + " and " + std::to_string(j) + " are the same point";
            return false;
        }
    }
    return true;
}

}  // namespace engine
