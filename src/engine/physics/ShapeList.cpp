/*
 * Places a collider's circles, boxes, polygons, edges and loops in the body's frame and turns them
 * into Box2D shapes. Each public Add method builds its shape as a local object and passes it to
 * Add, which makes a fixture when there is a body and otherwise widens the measured box. The
 * constructor used decides between the two for the list's whole life.
 */
#include "engine/physics/ShapeList.h"

#include <box2d/b2_body.h>
#include <box2d/b2_chain_shape.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_edge_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PlaneMath.h"

namespace engine {

ShapeList::ShapeList(b2Body& body, const Collider& collider, glm::vec2 offset, float angle,
                     std::vector<b2Fixture*>& out)
    : body_(&body), collider_(collider), offset_(offset), c_(std::cos(angle)), s_(std::sin(angle)), out_(&out) {
    if (angle == 0.0f) {
        c_ = 1.0f;
        s_ = 0.0f;
    }
}

ShapeList::ShapeList(const Collider& collider, glm::vec2 offset, float angle)
    : collider_(collider), offset_(offset), c_(std::cos(angle)), s_(std::sin(angle)) {
    if (angle == 0.0f) {
        c_ = 1.0f;
        s_ = 0.0f;
    }
}

// Leaves min and max untouched when it returns false.
bool ShapeList::Measured(glm::vec2& min, glm::vec2& max) const {
    if (body_ || count_ == 0) return false;
    min = min_;
    max = max_;
    return true;
}

glm::vec2 ShapeList::Place(glm::vec2 p) const { return offset_ + plane::Rotate(c_, s_, p); }

// The pointer must be to a b2Shape already placed in the target frame, since no further transform
// is applied here.
void ShapeList::Add(const void* shape) {
    if (!body_) {
        const b2Shape& measured = *static_cast<const b2Shape*>(shape);
        b2Transform identity;
        identity.SetIdentity();
        // Polygons and edges carry a thin skin; the box is of the shape itself.
        const float skin = measured.GetType() == b2Shape::e_circle ? 0.0f : measured.m_radius;
        // A chain has one child per segment, so its box is the union over all of them.
        for (int32 i = 0; i < measured.GetChildCount(); ++i) {
            b2AABB a;
            measured.ComputeAABB(&a, identity, i);
            const glm::vec2 lo{a.lowerBound.x + skin, a.lowerBound.y + skin};
            const glm::vec2 hi{a.upperBound.x - skin, a.upperBound.y - skin};
            // The first child of the first shape replaces the zero box instead of joining it. A
            // circle of radius 1 at (5, 0) thus spans x from 4 to 6, not 0 to 6.
            min_ = count_ == 0 && i == 0 ? lo : glm::min(min_, lo);
            max_ = count_ == 0 && i == 0 ? hi : glm::max(max_, hi);
        }
        ++count_;
        return;
    }
    b2FixtureDef def;
    def.shape = static_cast<const b2Shape*>(shape);
    def.density = 1.0f;
    def.friction = collider_.friction();
    def.restitution = collider_.bounciness();
    def.isSensor = collider_.isTrigger();
    def.filter.categoryBits = static_cast<uint16>(collider_.gameObject().layer());
    def.filter.maskBits = 0xFFFF;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&collider_);
    // CreateFixture copies the shape, so callers may pass one that dies when they return.
    out_->push_back(body_->CreateFixture(&def));
    ++count_;
}

void ShapeList::AddCircle(glm::vec2 center, float radius) {
    // Written as a negated comparison so that a NaN radius is rejected too.
    if (!(radius >= kMinSize) || !std::isfinite(radius) || !std::isfinite(center.x) || !std::isfinite(center.y)) return;
    b2CircleShape shape;
    shape.m_p = plane::ToB2(Place(center));
    shape.m_radius = radius;
    Add(&shape);
}

void ShapeList::AddBox(glm::vec2 center, glm::vec2 half, float angle) {
    // The minimum applies to full sides, hence the doubling: a half extent of 0.0004 gives a side
    // of 0.0008 and no box.
    if (!(half.x * 2.0f >= kMinSize) || !(half.y * 2.0f >= kMinSize) || !std::isfinite(half.x) ||
        !std::isfinite(half.y) || !std::isfinite(center.x) || !std::isfinite(center.y) || !std::isfinite(angle))
        return;
    b2PolygonShape shape;
    // SetAsBox wants one total angle, so the collider's is recovered from its sine and cosine: s =
    // 1, c = 0 gives pi/2, to which the box's own angle is added.
    shape.SetAsBox(half.x, half.y, plane::ToB2(Place(center)), angle + std::atan2(s_, c_));
    Add(&shape);
}

void ShapeList::AddPolygon(const std::vector<glm::vec2>& points) {
    // The upper bound also keeps the loop below inside the fixed array.
    if (points.size() < 3 || points.size() > static_cast<size_t>(b2_maxPolygonVertices)) return;
    b2Vec2 v[b2_maxPolygonVertices];
    for (size_t i = 0; i < points.size(); ++i) v[i] = plane::ToB2(Place(points[i]));
    b2PolygonShape shape;
    shape.Set(v, static_cast<int32>(points.size()));
    Add(&shape);
}

void ShapeList::AddEdge(glm::vec2 a, glm::vec2 b) {
    b2EdgeShape shape;
    shape.SetTwoSided(plane::ToB2(Place(a)), plane::ToB2(Place(b)));
    Add(&shape);
}

void ShapeList::AddLoop(const std::vector<glm::vec2>& points) {
    if (points.size() < 3) return;
    std::vector<b2Vec2> v(points.size());
    for (size_t i = 0; i < points.size(); ++i) v[i] = plane::ToB2(Place(points[i]));
    b2ChainShape shape;
    // CreateLoop joins the last point to the first itself and copies the vertices, so v can go
    // afterwards.
    shape.CreateLoop(v.data(), static_cast<int32>(v.size()));
    Add(&shape);
}

}  // namespace engine
