/*
 * Casts a 3D ray at a flat shape by splitting the problem: the z range gives one interval of the
 * ray parameter, the 2D shape another, and the ray is inside the prism where they overlap. Circles
 * and polygons yield such an interval, while edges and chains yield single crossings that must
 * fall within the z interval. The 2D work is done in the body's frame, and only the resulting
 * normal is turned back to world space.
 */
#include "engine/physics/ExtrudedRay.h"

#include <box2d/b2_body.h>
#include <box2d/b2_chain_shape.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_edge_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>

#include <cmath>
#include <limits>

namespace engine {
namespace {
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kTiny = 1e-12f;

// Parameter range [t0, t1] in which the 2D ray o + t d lies inside a convex
// shape, with the outward normal at t0 (zero when t0 is unbounded).
struct Span {
    float t0 = -kInf;
    float t1 = kInf;
    b2Vec2 n0{0.0f, 0.0f};
};

bool CircleSpan(const b2CircleShape& s, b2Vec2 o, b2Vec2 d, Span& span) {
    const b2Vec2 m = o - s.m_p;
    const float a = b2Dot(d, d);
    const float c = b2Dot(m, m) - s.m_radius * s.m_radius;
    // The ray runs along z and stays at one place in the plane: it is inside for every t, leaving
    // the span unbounded, or never.
    if (a < kTiny) return c <= 0.0f;
    const float b = 2.0f * b2Dot(d, m);
    const float disc = b * b - 4.0f * a * c;
    if (disc < 0.0f) return false;
    const float root = std::sqrt(disc);
    // Roots of |m + t d| = radius. For radius 1, m = (-3, 0) and d = (1, 0): a = 1, b = -6, c = 8,
    // root = 2, so the span is [2, 4].
    span.t0 = (-b - root) / (2.0f * a);
    span.t1 = (-b + root) / (2.0f * a);
    span.n0 = m + span.t0 * d;
    span.n0.Normalize();
    return true;
}

// Clips the ray against each edge's half-plane: edges it faces raise t0, edges it leaves through
// lower t1, and a crossed range means a miss. For a box from -1 to 1 and a ray from (-3, 0) along
// +x, the left edge gives t0 = 2 and the right one t1 = 4.
bool PolygonSpan(const b2PolygonShape& s, b2Vec2 o, b2Vec2 d, Span& span) {
    for (int32 i = 0; i < s.m_count; ++i) {
        const b2Vec2& n = s.m_normals[i];
        const float num = b2Dot(n, s.m_vertices[i] - o);
        const float den = b2Dot(n, d);
        if (std::abs(den) < kTiny) {
            // The ray is parallel to this edge and on its outer side, so no t can bring it in.
            if (num < 0.0f) return false;
            continue;
        }
        const float t = num / den;
        if (den < 0.0f) {
            if (t > span.t0) {
                span.t0 = t;
                span.n0 = n;
            }
        } else if (t < span.t1) {
            span.t1 = t;
        }
        if (span.t0 > span.t1) return false;
    }
    return true;
}

// A wall along the segment v1-v2: the parameter where the 2D ray crosses it.
bool WallHit(b2Vec2 v1, b2Vec2 v2, b2Vec2 o, b2Vec2 d, float& t, b2Vec2& n) {
    const b2Vec2 e = v2 - v1;
    const float denom = b2Cross(d, e);
    if (std::abs(denom) < kTiny) return false;
    const b2Vec2 w = v1 - o;
    // Solves o + t d = v1 + s e; s from 0 to 1 means the crossing lies on the segment, ends
    // included.
    t = b2Cross(w, e) / denom;
    const float s = b2Cross(w, d) / denom;
    if (s < 0.0f || s > 1.0f) return false;
    n.Set(e.y, -e.x);
    n.Normalize();
    // Walls are two-sided, so the normal is turned to face the oncoming ray.
    if (b2Dot(n, d) > 0.0f) n = -n;
    return true;
}
}  // namespace

bool ExtrudedRay::Hit(const b2Fixture& fixture, glm::vec2 zRange, float& distance, glm::vec3& normal) const {
    // The slab of the depth range.
    float tz0 = -kInf, tz1 = kInf;
    // The ray stays at one depth, so it is within the slab for every t or for none.
    if (std::abs(direction_.z) < 1e-9f) {
        if (origin_.z < zRange.x || origin_.z > zRange.y) return false;
    } else {
        const float a = (zRange.x - origin_.z) / direction_.z;
        const float b = (zRange.y - origin_.z) / direction_.z;
        tz0 = std::min(a, b);
        tz1 = std::max(a, b);
    }
    const b2Transform& xf = fixture.GetBody()->GetTransform();
    // A body's transform only rotates and moves, so t means the same distance in its frame as in
    // the world.
    const b2Vec2 o = b2MulT(xf, b2Vec2(origin_.x, origin_.y));
    const b2Vec2 d = b2MulT(xf.q, b2Vec2(direction_.x, direction_.y));
    const glm::vec3 faceNormal{0.0f, 0.0f, direction_.z > 0.0f ? -1.0f : 1.0f};
    auto accept = [&](float t, b2Vec2 localNormal, bool face) {
        // A ray that starts inside has its entry behind it, at a negative t, and is turned down
        // here. The outputs are written only for a hit.
        if (t < 0.0f || t > maxDistance_) return false;
        distance = t;
        if (face) {
            normal = faceNormal;
        } else {
            const b2Vec2 wn = b2Mul(xf.q, localNormal);
            normal = {wn.x, wn.y, 0.0f};
        }
        return true;
    };

    const b2Shape* shape = fixture.GetShape();
    switch (shape->GetType()) {
        case b2Shape::e_circle:
        case b2Shape::e_polygon: {
            Span span;
            const bool in = shape->GetType() == b2Shape::e_circle
                                ? CircleSpan(*static_cast<const b2CircleShape*>(shape), o, d, span)
                                : PolygonSpan(*static_cast<const b2PolygonShape*>(shape), o, d, span);
            if (!in) return false;
            const float enter = std::max(span.t0, tz0);
            const float exit = std::min(span.t1, tz1);
            if (enter > exit || !std::isfinite(enter)) return false;
            // The later of the two entries is the surface struck. With the shape at [2, 4] and the
            // depth at [3, 5], the ray enters at 3 through a flat face; a tie also counts as the
            // face.
            return accept(enter, span.n0, tz0 >= span.t0);
        }
        case b2Shape::e_edge: {
            const auto* e = static_cast<const b2EdgeShape*>(shape);
            float t;
            b2Vec2 n;
            if (!WallHit(e->m_vertex1, e->m_vertex2, o, d, t, n) || t < tz0 || t > tz1) return false;
            return accept(t, n, false);
        }
        case b2Shape::e_chain: {
            const auto* chain = static_cast<const b2ChainShape*>(shape);
            bool any = false;
            float best = kInf;
            b2Vec2 bestN;
            for (int32 i = 0; i + 1 < chain->m_count; ++i) {
                float t;
                b2Vec2 n;
                // Depth and sign are tested before the nearest is chosen, so a segment crossed
                // outside the z range or behind the origin cannot hide a valid one farther on.
                if (WallHit(chain->m_vertices[i], chain->m_vertices[i + 1], o, d, t, n) && t >= tz0 && t <= tz1 &&
                    t >= 0.0f && t < best) {
                    best = t;
                    bestN = n;
                    any = true;
                }
            }
            return any && accept(best, bestN, false);
        }
        default: return false;
    }
}

}  // namespace engine
