/*
 * Answers ray and overlap queries against the current PhysicsWorld. Each query first goes through
 * Ready, which syncs moved Transforms, then lets Box2D find candidate fixtures and filters them
 * with Passes by trigger setting and layer. The box-based queries share the world's scratch_ list,
 * which each one clears and refills, while the 2D rays collect hits in their own callback object.
 * Fixtures are mapped back to Colliders through their user data.
 */
#include "engine/physics/Physics.h"

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/physics/ExtrudedRay.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PlaneMath.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {
// Queries reach this far when asked for no limit.
constexpr float kFar = 1e5f;

Collider* ColliderOf(const b2Fixture* f) {
    return reinterpret_cast<Collider*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

// The mask is tested by layer number: layer 3 passes when bit 3, value 8, is set. A fixture
// without a Collider in its user data is left out.
bool Passes(const b2Fixture* f, uint32_t mask, bool hitTriggers) {
    if (f->IsSensor() && !hitTriggers) return false;
    const int layer = f->GetFilterData().categoryBits & 31;
    return ColliderOf(f) && ((mask >> layer) & 1u);
}

// Gathers the fixtures whose broad-phase boxes meet the query box. These are candidates, not hits,
// so the caller still has to test the exact shapes. Returning true keeps the query going.
class Collect : public b2QueryCallback {
public:
    explicit Collect(std::vector<b2Fixture*>& out) : out_(out) { out_.clear(); }
    bool ReportFixture(b2Fixture* f) override {
        out_.push_back(f);
        return true;
    }

private:
    std::vector<b2Fixture*>& out_;
};

class RayHits : public b2RayCastCallback {
public:
    RayHits(uint32_t mask, bool hitTriggers, bool all) : mask_(mask), triggers_(hitTriggers), all_(all) {}
    float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
        // To Box2D, -1 means that this fixture is ignored and the ray goes on at its present
        // length.
        if (!Passes(f, mask_, triggers_)) return -1.0f;
        if (!all_) hits.clear();
        hits.push_back({f, point, normal, fraction});
        // Returning the fraction cuts the ray there, so a later report can't lie farther away.
        // Reports come in no set order: after one at 0.5, one at 0.3 replaces it and is left as
        // the closest. Returning 1 leaves the ray uncut, so every crossing is gathered.
        return all_ ? 1.0f : fraction;
    }
    struct Hit {
        b2Fixture* fixture;
        b2Vec2 point, normal;
        float fraction;
    };
    std::vector<Hit> hits;

private:
    uint32_t mask_;
    bool triggers_;
    bool all_;
};

RaycastHit MakeHit(Collider* c, glm::vec3 point, glm::vec3 normal, float distance) {
    RaycastHit h;
    h.collider = c;
    h.rigidbody = c->attachedRigidbody();
    h.point = point;
    h.normal = normal;
    h.distance = distance;
    return h;
}

PhysicsWorld* Ready() {
    PhysicsWorld* w = PhysicsWorld::Current();
    if (w) w->SyncTransforms();
    return w;
}

constexpr float kShortestRay = 1e-4f;

// Gives a unit direction and a bounded length, or false when there is no usable ray. Direction (3,
// 4) with distance 10 becomes (0.6, 0.8) and length 10; an infinite distance becomes kFar. The
// negated comparisons turn away NaN as well as zero and negative values.
bool RayInPlane(const glm::vec2& origin, const glm::vec2& direction, float distance, glm::vec2& dir, float& length) {
    const float len = glm::length(direction);
    if (!(len > 0.0f) || !(distance > 0.0f) || !std::isfinite(origin.x) || !std::isfinite(origin.y)) return false;
    dir = direction / len;
    length = std::min(distance, kFar);
    // Box2D refuses a ray whose two ends are the same point in floats (an
    // assertion, not an error): one shorter than this meets nothing anyway.
    if (length < kShortestRay) return false;
    return true;
}
}  // namespace

// Works in two stages: the ray's shadow on the xy plane gives a box of candidate fixtures, then
// ExtrudedRay tests each of them in 3D against its collider's depth range. The hit distance is
// measured along the 3D ray, not along its shadow.
bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, uint32_t layerMask,
                      RaycastHit& hit, bool hitTriggers) {
    PhysicsWorld* w = Ready();
    const float len = glm::length(direction);
    if (!w || !(len > 0.0f) || !(maxDistance >= 0.0f)) return false;
    const glm::vec3 dir = direction / len;
    const float reach = std::min(maxDistance, kFar);
    const b2Vec2 a(origin.x, origin.y);
    const b2Vec2 b(origin.x + dir.x * reach, origin.y + dir.y * reach);
    b2AABB box;
    // A ray straight along z has a single point as its shadow; the margin gives the box some area.
    box.lowerBound = b2Min(a, b) - b2Vec2(1e-4f, 1e-4f);
    box.upperBound = b2Max(a, b) + b2Vec2(1e-4f, 1e-4f);
    Collect collect(w->scratch_);
    w->world_->QueryAABB(&collect, box);

    const ExtrudedRay ray(origin, dir, maxDistance);
    float best = kInfinity;
    glm::vec3 bestNormal{0.0f};
    Collider* bestCollider = nullptr;
    for (const b2Fixture* f : w->scratch_) {
        if (!Passes(f, layerMask, hitTriggers)) continue;
        Collider* c = ColliderOf(f);
        float t;
        glm::vec3 n;
        // The strict comparison keeps the first candidate found when two lie at the same distance.
        if (ray.Hit(*f, c->depthRange(), t, n) && t < best) {
            best = t;
            bestNormal = n;
            bestCollider = c;
        }
    }
    if (!bestCollider) return false;
    hit = MakeHit(bestCollider, origin + dir * best, bestNormal, best);
    return true;
}

bool Physics::Raycast2D(const glm::vec2& origin, const glm::vec2& direction, float distance, uint32_t layerMask,
                        RaycastHit& hit, bool hitTriggers) {
    PhysicsWorld* w = Ready();
    glm::vec2 dir;
    float length;
    if (!w || !RayInPlane(origin, direction, distance, dir, length)) return false;
    RayHits hits(layerMask, hitTriggers, false);
    w->world_->RayCast(&hits, plane::ToB2(origin), plane::ToB2(origin + dir * length));
    if (hits.hits.empty()) return false;
    const auto& h = hits.hits.front();
    // Box2D reports a fraction of the segment, so 0.25 on a ray of length 8 is a distance of 2.
    hit = MakeHit(ColliderOf(h.fixture), plane::ToVec3(h.point), plane::ToVec3(h.normal), h.fraction * length);
    return true;
}

std::vector<RaycastHit> Physics::RaycastAll2D(const glm::vec2& origin, const glm::vec2& direction, float distance,
                                              uint32_t layerMask, bool sorted, bool hitTriggers) {
    std::vector<RaycastHit> out;
    PhysicsWorld* w = Ready();
    glm::vec2 dir;
    float length;
    if (!w || !RayInPlane(origin, direction, distance, dir, length)) return out;
    RayHits hits(layerMask, hitTriggers, true);
    w->world_->RayCast(&hits, plane::ToB2(origin), plane::ToB2(origin + dir * length));
    out.reserve(hits.hits.size());
    for (const auto& h : hits.hits)
        out.push_back(MakeHit(ColliderOf(h.fixture), plane::ToVec3(h.point), plane::ToVec3(h.normal), h.fraction * length));
    // The stable sort leaves hits at equal distances in the order Box2D reported them.
    if (sorted)
        std::stable_sort(out.begin(), out.end(),
                         [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return out;
}

std::vector<Collider*> Physics::OverlapCircle(const glm::vec2& center, float radius, uint32_t layerMask,
                                              bool hitTriggers) {
    std::vector<Collider*> out;
    PhysicsWorld* w = Ready();
    // Radius 0 is accepted, while negative, NaN and infinite radii give an empty result.
    if (!w || !(radius >= 0.0f) || !std::isfinite(radius)) return out;
    b2AABB box;
    box.lowerBound = plane::ToB2(center) - b2Vec2(radius, radius);
    box.upperBound = plane::ToB2(center) + b2Vec2(radius, radius);
    Collect collect(w->scratch_);
    w->world_->QueryAABB(&collect, box);
    b2CircleShape circle;
    circle.m_p = plane::ToB2(center);
    circle.m_radius = radius;
    b2Transform identity;
    identity.SetIdentity();
    for (const b2Fixture* f : w->scratch_) {
        if (!Passes(f, layerMask, hitTriggers)) continue;
        Collider* c = ColliderOf(f);
        // A collider can have several fixtures; once it is in the result, its others need no test.
        if (std::find(out.begin(), out.end(), c) != out.end()) continue;
        const b2Shape* shape = f->GetShape();
        // A chain shape has one child per edge, and an overlap with any of them is enough. The
        // circle's centre is already in world space, hence its identity transform.
        for (int32 i = 0; i < shape->GetChildCount(); ++i)
            if (b2TestOverlap(&circle, 0, shape, i, identity, f->GetBody()->GetTransform())) {
                out.push_back(c);
                break;
            }
    }
    return out;
}

Collider* Physics::OverlapPoint(const glm::vec2& point, uint32_t layerMask, bool hitTriggers) {
    PhysicsWorld* w = Ready();
    if (!w) return nullptr;
    b2AABB box;
    box.lowerBound = plane::ToB2(point) - b2Vec2(1e-4f, 1e-4f);
    box.upperBound = plane::ToB2(point) + b2Vec2(1e-4f, 1e-4f);
    Collect collect(w->scratch_);
    w->world_->QueryAABB(&collect, box);
    // The small box merely finds candidates and TestPoint decides. When several shapes contain the
    // point, the first in the query's order wins. Box2D's edge and chain shapes contain no points.
    for (const b2Fixture* f : w->scratch_)
        if (Passes(f, layerMask, hitTriggers) && f->TestPoint(plane::ToB2(point))) return ColliderOf(f);
    return nullptr;
}

}  // namespace engine
