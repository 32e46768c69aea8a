/*
 * Builds and drives a ring of small bodies sprung to a central Rigidbody. Start calls Build, which
 * creates the sub-bodies as child objects, fills points_ and then joins them through spokes_ and
 * rim_. The per-step force, the kinematic switches, the spring setters and SetPosition work
 * through those lists, which are empty while no ring is built. Spring values set before then are
 * stored, and Build reads them. Teardown, reached from OnDestroy, destroys the child objects and
 * gives the centre back its collision group.
 */
#include "engine/softbody/SoftBody.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SpringJoint.h"
#include "engine/softbody/SoftBodyRelay.h"

namespace engine {
namespace {
constexpr double kTwoPi = 6.283185307179586;

// Depth is dropped, so rest lengths are measured in the xy plane only.
float PlaneDistance(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a - b)); }

// The connected anchor is set to zero instead of being configured automatically, to agree with the
// lengths Build measures between object origins. The joint lives on `from`, so it goes when that
// object is destroyed.
SpringJoint* Join(GameObject& from, Rigidbody* to, float distance, float hertz, float dampingRatio) {
    auto* j = from.AddComponent<SpringJoint>();
    j->SetConnectedBody(to);
    j->SetAutoConfigureConnectedAnchor(false);
    j->SetConnectedAnchor(glm::vec3(0.0f));
    j->SetDistance(distance);
    j->SetFrequency(hertz);
    j->SetDampingRatio(dampingRatio);
    return j;
}
}  // namespace

void SoftBody::Start() {
    Build();
    if (built_ && kinematicCentre_) SetKinematic(true, true);
}

// Listeners are cut off first, so that nothing raised while Teardown destroys the ring can reach
// them.
void SoftBody::OnDestroy() {
    contactBegan_.DisconnectAll();
    triggerEntered_.DisconnectAll();
    Teardown();
}

void SoftBody::FixedUpdate() {
    Rigidbody* centre = centre_.get();
    if (!built_ || !centre || ringKinematic_ || shapeStiffness_ <= 0.0f) return;
    // Frequency and damping ratio become spring constants per unit of mass. At 2 Hz and ratio 0.5,
    // omega is about 12.57, k about 158 and c about 12.57, so an offset of 0.1 accelerates a
    // sub-body by about 15.8, whatever its mass.
    const float omega = static_cast<float>(kTwoPi) * shapeStiffness_;
    const float k = omega * omega, c = 2.0f * std::max(0.0f, shapeDamping_) * omega;
    const Transform& t = transform();
    for (const ReferencePoint& p : points_) {
        Rigidbody* rb = p.body.get();
        if (!rb || rb->isKinematic()) continue;
        const glm::vec3 at = rb->position();
        glm::vec3 target = t.TransformPoint(p.restPosition);
        target.z = at.z;
        glm::vec3 offset = target - at;
        // Damping acts on the velocity relative to the moving and turning centre at that place, so
        // a ring rolling rigidly with the centre is not braked.
        glm::vec3 closing = centre->GetPointVelocity(target) - rb->velocity();
        offset.z = closing.z = 0.0f;
        const glm::vec3 force = rb->mass() * (k * offset + c * closing);
        rb->AddForce(force);
        rb->SetAngularVelocity(centre->angularVelocity());
        // The equal and opposite push acts at the rest place, not at the centre's middle, so it
        // can also turn the centre.
        if (!centre->isKinematic()) centre->AddForceAtPosition(-force, target);
    }
}

void SoftBody::Build() {
    if (built_) return;
    Rigidbody* centre = gameObject().GetComponent<Rigidbody>();
    if (!centre) {
        Log::Error("SoftBody on \"" + gameObject().name() + "\" needs a Rigidbody on its object; it builds no ring");
        return;
    }
    const int n = std::clamp(subBodyCount_, kMinSubBodies, kMaxSubBodies);
    if (n != subBodyCount_)
        Log::Warning("SoftBody on \"" + gameObject().name() + "\": subBodyCount " + std::to_string(subBodyCount_) +
                     " is taken as " + std::to_string(n));
    built_ = true;
    centre_ = Ref<Rigidbody>(centre);
    // Saved before the ring's own group replaces it, because Teardown hands it back.
    previousGroup_ = centre->collisionGroup();
    group_ = Rigidbody::NewCollisionGroup();
    centre->SetCollisionGroup(group_);

    const CircleCollider* shape = gameObject().GetComponent<CircleCollider>();
    Transform& t = transform();
    Runtime& rt = runtime();
    // This is the mass of one sub-body: with the defaults, 12 times 0.1, the whole ring weighs 1.2
    // times the centre.
    const float mass = std::max(0.0f, subBodyMassFraction_) * centre->mass();
    points_.reserve(n);
    for (int i = 0; i < n; ++i) {
        const double a = kTwoPi * i / n;
        const glm::vec3 rest{radius_ * static_cast<float>(std::cos(a)), radius_ * static_cast<float>(std::sin(a)),
                             0.0f};
        GameObject* o = rt.CreateObject("SubBody" + std::to_string(i), &t);
        o->SetLayer(gameObject().layer());
        o->SetTag(gameObject().tag());
        o->transform().SetLocalPosition(rest);
        auto* rb = o->AddComponent<Rigidbody>();
        rb->SetMass(mass);
        rb->SetDrag(centre->drag());
        rb->SetAngularDrag(centre->angularDrag());
        rb->SetUseGravity(centre->useGravity());
        rb->SetCollisionDetection(centre->collisionDetection());
        // A sub-body that spun on its own would let the ring slide along on
        // little wheels: friction has to turn the ring as a whole. Held in
        // shape, each sub-body turns with the centre instead (FixedUpdate), so
        // that the one on the ground rolls with the ball instead of dragging.
        rb->SetFreezeRotation(shapeStiffness_ <= 0.0f);
        rb->SetCollisionGroup(group_);
        rb->SetKinematic(ringKinematic_);
        auto* c = o->AddComponent<CircleCollider>();
        c->SetRadius(subBodyRadius_);
        if (shape) {
            c->SetFriction(shape->friction());
            c->SetBounciness(shape->bounciness());
        }
        o->AddComponent<SoftBodyRelay>()->SetOwner(this);
        points_.push_back({o->ref(), Ref<Rigidbody>(rb), rest});
    }
    // Rest lengths as placed, in world units (the object's scale counts).
    const glm::vec3 middle = t.position();
    // Joints wait for a second pass because each rim joint needs its neighbour's body, and the
    // last sub-body connects back to the first: with n = 12, i = 11 joins 0. At radius 0.5 and
    // scale 1 a spoke is 0.5 long and a rim joint about 0.26; a uniform scale of 2 doubles both.
    for (int i = 0; i < n; ++i) {
        GameObject& o = *points_[i].object;
        const ReferencePoint& next = points_[(i + 1) % n];
        const glm::vec3 here = t.TransformPoint(points_[i].restPosition);
        spokes_.push_back(Join(o, centre, PlaneDistance(here, middle), stiffness_, damping_));
        rim_.push_back(Join(o, next.body.get(), PlaneDistance(here, t.TransformPoint(next.restPosition)),
                            ringStiffness_, ringDamping_));
    }
}

void SoftBody::Teardown() {
    if (!built_) return;
    // Cleared before anything is destroyed, so a nested call returns at once.
    built_ = false;
    spokes_.clear();
    rim_.clear();
    // Moved out first, so that points_ is already empty while the objects are being destroyed.
    auto points = std::move(points_);
    points_.clear();
    // At once, so that no report of the ring comes after.
    for (const ReferencePoint& p : points)
        if (GameObject* o = p.object.get()) runtime().DestroyImmediate(o);
    // The old group returns only if the centre still has the ring's; a group set since by other
    // code stays.
    if (Rigidbody* c = centre_.get(); c && c->collisionGroup() == group_) c->SetCollisionGroup(previousGroup_);
    centre_ = nullptr;
}

// ------------------------------------------------------------------ control

void SoftBody::SetSpring(float hertz, float dampingRatio) {
    stiffness_ = hertz;
    damping_ = dampingRatio;
    ApplySprings();
}

void SoftBody::SetRingSpring(float hertz, float dampingRatio) {
    ringStiffness_ = hertz;
    ringDamping_ = dampingRatio;
    ApplySprings();
}

// Joints that no longer exist are skipped, and the rest distances stay as Build set them.
void SoftBody::ApplySprings() {
    for (const Ref<SpringJoint>& j : spokes_)
        if (SpringJoint* s = j.get()) {
            s->SetFrequency(stiffness_);
            s->SetDampingRatio(damping_);
        }
    for (const Ref<SpringJoint>& j : rim_)
        if (SpringJoint* s = j.get()) {
            s->SetFrequency(ringStiffness_);
            s->SetDampingRatio(ringDamping_);
        }
}

bool SoftBody::IsCentralKinematic() const {
    const Rigidbody* c = built_ ? centre_.get() : gameObject().GetComponent<Rigidbody>();
    return c && c->isKinematic();
}

// ringKinematic_ is stored even when there is no ring yet, and Build applies it to each new
// sub-body.
void SoftBody::SetKinematic(bool kinematic, bool centralOnly) {
    if (Rigidbody* c = built_ ? centre_.get() : gameObject().GetComponent<Rigidbody>()) c->SetKinematic(kinematic);
    ringKinematic_ = kinematic && !centralOnly;
    ApplyRingKinematic();
}

void SoftBody::ApplyRingKinematic() {
    for (const ReferencePoint& p : points_)
        if (Rigidbody* rb = p.body.get()) rb->SetKinematic(ringKinematic_);
}

void SoftBody::SetPosition(const glm::vec3& position) {
    transform().SetPosition(position);
    if (Rigidbody* c = built_ ? centre_.get() : gameObject().GetComponent<Rigidbody>()) {
        c->SetVelocity(glm::vec3(0.0f));
        c->SetAngularVelocity(0.0f);
    }
    for (const ReferencePoint& p : points_) {
        if (GameObject* o = p.object.get()) {
            // The ring is placed in local coordinates, so it follows the object's current rotation
            // and scale, which this method leaves alone.
            o->transform().SetLocalPosition(p.restPosition);
            o->transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        }
        if (Rigidbody* rb = p.body.get()) {
            rb->SetVelocity(glm::vec3(0.0f));
            rb->SetAngularVelocity(0.0f);
        }
    }
}

// ------------------------------------------------------------------ reports

Subscription SoftBody::AddContactBeginListener(std::function<void(const Collision&)> listener) {
    return contactBegan_.Connect(std::move(listener));
}

Subscription SoftBody::AddTriggerEnterListener(std::function<void(Collider&)> listener) {
    return triggerEntered_.Connect(std::move(listener));
}

void SoftBody::DeliverContact(const Collision& collision) {
    // Emit stays the last statement: a listener may destroy the soft body, so no member may be
    // read after it. While disabled, reports are dropped, not queued.
    if (isActiveAndEnabled()) contactBegan_.Emit(collision);
}

void SoftBody::DeliverTrigger(Collider& other) {
    if (isActiveAndEnabled()) triggerEntered_.Emit(other);
}

}  // namespace engine
