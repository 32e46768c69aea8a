/*
 * Ties a collider to Box2D fixtures and answers questions about its extent. OnEnable hands it to
 * the current PhysicsWorld, and setters either change live fixtures in place or mark the shape for
 * rebuilding. Build puts the fixtures on the body of the nearest usable Rigidbody, or on a static
 * body of its own, and Unbuild undoes exactly that, with ownsBody_ telling the two cases apart.
 * Most queries first have the world sync transforms and then read the fixtures; ShapeBounds works
 * from the transform alone.
 */
#include "engine/physics/Collider.h"

#include <box2d/b2_body.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_distance.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/ContactRecorder.h"
#include "engine/physics/ParentFrame.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PlaneMath.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeList.h"

namespace engine {

void Collider::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Current(); w && !world_) w->AddCollider(*this);
}

void Collider::OnDisable() {
    if (world_) world_->RemoveCollider(*this);
}

// ------------------------------------------------------------------ settings

void Collider::SetTrigger(bool trigger) {
    // Without this, setting the same value again would drop the touching pairs and force a
    // rebuild.
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    // Touching pairs start over as the other kind of report.
    if (world_) world_->recorder_->DropCollider(*this);
    MarkShapeChanged();
}

void Collider::SetFriction(float friction) {
    friction_ = friction;
    ApplyMaterial();
}

void Collider::SetBounciness(float bounciness) {
    bounciness_ = bounciness;
    ApplyMaterial();
}

void Collider::SetCenter(const glm::vec3& center) {
    center_ = center;
    MarkShapeChanged();
}

// No rebuild is needed: depth is not part of the flat Box2D shapes, and depthRange reads it on
// each call.
void Collider::SetDepth(float depth) { depth_ = depth; }

void Collider::MarkShapeChanged() {
    // dirty_ marks this collider and shapesDirty_ tells its world that some collider has changed.
    // Outside a world only the first is set.
    dirty_ = true;
    if (world_) world_->shapesDirty_ = true;
}

glm::vec2 Collider::depthRange() const {
    const Transform& t = transform();
    const glm::vec3 s = t.lossyScale();
    // A depth of zero or less means the shape's own. With natural depth 1, scale z -2, position z
    // 3 and centre z 0.5, the depth is 2 around z = 2, giving 1 to 3.
    const float d = (depth_ > 0.0f ? depth_ : NaturalDepth()) * std::abs(s.z);
    const float z = t.position().z + center_.z * s.z;
    return {z - 0.5f * d, z + 0.5f * d};
}

void Collider::ApplyMaterial() {
    // Fixtures come first, because resetting a contact below mixes the values anew from its two
    // fixtures.
    for (b2Fixture* f : fixtures_) {
        f->SetFriction(friction_);
        f->SetRestitution(bounciness_);
    }
    if (!body_) return;
    // Contacts mix the materials when they are made.
    for (b2ContactEdge* e = body_->GetContactList(); e; e = e->next) {
        b2Contact* c = e->contact;
        // The body may be shared with other colliders of a compound, so its contact list can hold
        // pairs that do not involve this one.
        if (reinterpret_cast<Collider*>(c->GetFixtureA()->GetUserData().pointer) == this ||
            reinterpret_cast<Collider*>(c->GetFixtureB()->GetUserData().pointer) == this) {
            c->ResetFriction();
            c->ResetRestitution();
        }
    }
}

void Collider::ApplyLayer(int layer) {
    layer_ = layer;
    for (b2Fixture* f : fixtures_) {
        b2Filter filter = f->GetFilterData();
        // The layer number itself is stored, not a one-bit mask: layer 3 is written as 3. The
        // filter's mask and group stay as they were.
        filter.categoryBits = static_cast<uint16>(layer);
        f->SetFilterData(filter);
    }
}

// ------------------------------------------------------------------ building

Rigidbody* Collider::FindHost() const {
    // The search starts at the collider's own object, so the nearest Rigidbody wins. One that is
    // disabled, has no body or belongs to another world is passed over, and an ancestor further up
    // may serve instead. Null leads to a static body.
    for (const GameObject* o = &gameObject(); o; o = o->parent())
        for (const auto& comp : o->components())
            if (auto* rb = dynamic_cast<Rigidbody*>(comp.get());
                rb && rb->body_ && rb->world_ == world_ && rb->isActiveAndEnabled())
                return rb;
    return nullptr;
}

void Collider::Build() {
    // Makes Build repeatable: old fixtures, the owned body and the link to the former host go
    // before new ones are made. world_ must be set by now.
    Unbuild();
    dirty_ = false;
    b2World& w = *world_->world_;
    const Transform& t = transform();
    // Scale, parent and local pose are kept as a record of what these fixtures were built from.
    builtScale_ = t.lossyScale();
    builtParent_ = t.parent();
    builtLocalPosition_ = t.localPosition();
    builtLocalRotation_ = t.localRotation();
    layer_ = gameObject().layer();

    Rigidbody* host = FindHost();
    glm::vec2 offset{0.0f};
    float angle = 0.0f;
    b2Body* body = nullptr;
    if (host) {
        body = host->body_;
        // On the host's own object the offset and angle stay zero, since the body already stands
        // for that object.
        if (&host->gameObject() != &gameObject()) {
            // A part of a compound body, placed by its pose relative to the body.
            const b2Transform& xf = body->GetTransform();
            // World position into the body's frame: for a body at (2, 0) turned by 90 degrees, a
            // collider at (2, 3) gets the offset (3, 0).
            offset = plane::ToVec2(b2MulT(xf, plane::ToB2(t.position())));
            angle = plane::AngleOf(t.rotation()) - body->GetAngle();
        }
    } else {
        ParentFrame frame;
        stamp_.Take(t, frame.Of(t.parent()));
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = plane::ToB2(t.position());
        def.angle = plane::AngleOf(t.rotation());
        body = w.CreateBody(&def);
        ownsBody_ = true;
    }
    ShapeList list(*body, *this, offset, angle, fixtures_);
    BuildShapes(list, builtScale_);
    // A shape too small to build, such as a capsule of radius 0, leaves no fixtures, so the empty
    // static body is removed. A host's body is left alone, as it belongs to the Rigidbody.
    if (ownsBody_ && fixtures_.empty()) {
        w.DestroyBody(body);
        ownsBody_ = false;
        body = nullptr;
    }
    body_ = body;
    // The collider joins the host even without fixtures, so that Unbuild can take it off the list
    // again. Both mass flags are set because the body's fixtures have changed.
    if (host) {
        rb_ = host;
        host->colliders_.push_back(this);
        host->massDirty_ = true;
        world_->massDirty_ = true;
    }
}

void Collider::Unbuild() {
    if (body_) {
        // Fixtures are destroyed one by one because a host's body lives on without them. An owned
        // body has to go after them, since destroying it would free its fixtures and leave these
        // pointers dangling.
        for (b2Fixture* f : fixtures_) body_->DestroyFixture(f);
        if (ownsBody_) world_->world_->DestroyBody(body_);
    }
    fixtures_.clear();
    ownsBody_ = false;
    body_ = nullptr;
    if (rb_) {
        auto& list = rb_->colliders_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        rb_->massDirty_ = true;
        // world_ must still be set here, so a collider has to be unbuilt before it is detached
        // from its world.
        world_->massDirty_ = true;
        rb_ = nullptr;
    }
}

void Collider::ForgetFixture(b2Fixture* fixture) {
    // Only the pointer is dropped, not the fixture itself, which keeps Unbuild from destroying it
    // a second time.
    fixtures_.erase(std::remove(fixtures_.begin(), fixtures_.end(), fixture), fixtures_.end());
}

// ------------------------------------------------------------------ queries

int Collider::shapeCount() const {
    if (world_) world_->SyncTransforms();
    // Counts Box2D fixtures, so a full capsule counts as 3.
    return static_cast<int>(fixtures_.size());
}

Bounds Collider::bounds() const {
    if (world_) world_->SyncTransforms();
    const glm::vec2 z = depthRange();
    // With nothing built, the bounds shrink to the object's position in x and y but keep the depth
    // range.
    if (fixtures_.empty() || !body_) {
        const glm::vec3 p = transform().position();
        return {{p.x, p.y, z.x}, {p.x, p.y, z.y}};
    }
    b2AABB box;
    box.lowerBound.SetZero();
    box.upperBound.SetZero();
    // The first box is copied, not combined; merging it with the zeroed start value would stretch
    // the bounds to the world origin.
    bool first = true;
    for (const b2Fixture* f : fixtures_) {
        const b2Shape* shape = f->GetShape();
        // Polygons and edges carry a thin skin; the bounds are of the shape itself.
        const float skin = shape->GetType() == b2Shape::e_circle ? 0.0f : shape->m_radius;
        for (int32 i = 0; i < shape->GetChildCount(); ++i) {
            b2AABB a;
            shape->ComputeAABB(&a, body_->GetTransform(), i);
            a.lowerBound += b2Vec2(skin, skin);
            a.upperBound -= b2Vec2(skin, skin);
            if (first) {
                box = a;
                first = false;
            } else {
                box.Combine(a);
            }
        }
    }
    return {{box.lowerBound.x, box.lowerBound.y, z.x}, {box.upperBound.x, box.upperBound.y, z.y}};
}

Bounds Collider::ShapeBounds() const {
    const Transform& t = transform();
    const glm::vec2 z = depthRange();
    const glm::vec3 p = t.position();
    // This list measures in place of creating fixtures, so the result needs neither a world nor a
    // built body and follows the current transform. Measured returns false when BuildShapes added
    // nothing.
    ShapeList list(*this, glm::vec2(p), plane::AngleOf(t.rotation()));
    BuildShapes(list, t.lossyScale());
    glm::vec2 lo, hi;
    if (!list.Measured(lo, hi)) return {{p.x, p.y, z.x}, {p.x, p.y, z.y}};
    return {{lo.x, lo.y, z.x}, {hi.x, hi.y, z.y}};
}

glm::vec3 Collider::ClosestPoint(const glm::vec3& point) const {
    if (world_) world_->SyncTransforms();
    if (fixtures_.empty() || !body_) return transform().position();
    const b2Vec2 q = plane::ToB2(point);
    const b2Transform& xf = body_->GetTransform();
    b2Transform identity;
    identity.SetIdentity();
    float best = std::numeric_limits<float>::infinity();
    b2Vec2 nearest = q;
    for (const b2Fixture* f : fixtures_) {
        // A point inside any fixture is its own closest point, returned with its z unchanged.
        if (f->TestPoint(q)) return point;
        const b2Shape* shape = f->GetShape();
        for (int32 i = 0; i < shape->GetChildCount(); ++i) {
            b2DistanceInput in;
            in.proxyA.Set(shape, i);
            // Drops the thin skin so the answer lies on the shape itself. A circle keeps its
            // radius, because to Box2D it is just a centre point with that radius.
            if (shape->GetType() != b2Shape::e_circle) in.proxyA.m_radius = 0.0f;
            in.proxyB.Set(&q, 1, 0.0f);
            in.transformA = xf;
            // The query point is already in world space, so it needs no transform.
            in.transformB = identity;
            in.useRadii = true;
            b2SimplexCache cache;
            // b2Distance reads the cache as a starting guess, and a count of 0 tells it there is
            // none.
            cache.count = 0;
            b2DistanceOutput out;
            b2Distance(&out, &cache, &in);
            // Strictly less, so the earlier fixture wins a tie.
            if (out.distance < best) {
                best = out.distance;
                nearest = out.pointA;
            }
        }
    }
    // The search is flat: z is taken from the query point and not limited to the depth range.
    return {nearest.x, nearest.y, point.z};
}

bool Collider::OverlapPoint(const glm::vec2& point) const {
    if (world_) world_->SyncTransforms();
    // Overlapping parts of a compound shape need no special care, as one hit is enough. The depth
    // range plays no part.
    for (const b2Fixture* f : fixtures_)
        if (f->TestPoint(plane::ToB2(point))) return true;
    return false;
}

}  // namespace engine
