/*
 * Ties one Transform to one Box2D body. CreateBody and Teleport carry the scene's pose into Box2D,
 * WritePose carries the body's pose back, and each takes a stamp so that later changes by game
 * code can be told from physics' own writes. Box2D knows only x, y and the turn about z, so
 * worldZ_ and worldRotation_ hold the rest. Settings are kept in fields and passed on when a body
 * exists; velocities and forces live in the body alone and are dropped without one.
 */
#include "engine/physics/Rigidbody.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_joint.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Joint.h"
#include "engine/physics/ParentFrame.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PlaneMath.h"

namespace engine {
namespace {
constexpr float kMinMass = 1e-4f;
}

void Rigidbody::OnEnable() {
    // The world_ test keeps a body that already belongs to a world from being added again.
    if (PhysicsWorld* w = PhysicsWorld::Current(); w && !world_) w->AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (world_) world_->RemoveBody(*this);
}

void Rigidbody::CreateBody(PhysicsWorld& world) {
    const Transform& t = transform();
    const glm::vec3 p = t.position();
    worldRotation_ = t.rotation();
    worldZ_ = p.z;
    ParentFrame frame;
    stamp_.Take(t, frame.Of(t.parent()));
    b2BodyDef def;
    def.type = isKinematic_ ? b2_kinematicBody : b2_dynamicBody;
    def.position = plane::ToB2(p);
    def.angle = plane::AngleOf(worldRotation_);
    def.linearDamping = std::max(0.0f, drag_);
    def.angularDamping = std::max(0.0f, angularDrag_);
    def.gravityScale = useGravity_ ? 1.0f : 0.0f;
    def.fixedRotation = freezeRotation_;
    def.bullet = collisionDetection_ == CollisionDetectionMode::Continuous;
    // Leads from the b2Body back to this component, so the component must stay at this address
    // while the body exists.
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    body_ = world.world_->CreateBody(&def);
    wasAwake_ = true;
    ApplyMass();
}

void Rigidbody::DestroyBody() {
    if (!body_) return;
    // Box2D destroys the body's fixtures and joints along with it, so pointers to those are dead
    // after this call.
    world_->world_->DestroyBody(body_);
    body_ = nullptr;
}

void Rigidbody::ApplyMass() {
    massDirty_ = false;
    if (!body_) return;
    if (body_->GetType() == b2_dynamicBody) ScaleMass();
    // Springs are tuned to the masses they join.
    for (b2JointEdge* e = body_->GetJointList(); e; e = e->next)
        if (auto* j = reinterpret_cast<Joint*>(e->joint->GetUserData().pointer)) j->OnBodyMassChanged();
}

// ResetMassData computes the mass from the shapes afresh, so repeated calls do not scale an
// already scaled result.
void Rigidbody::ScaleMass() {
    // Shapes have density 1: they place the centre of mass and shape the
    // inertia, and the whole is scaled to the body's mass.
    body_->ResetMassData();
    b2MassData md;
    body_->GetMassData(&md);
    // A mass that is not finite becomes 1, and zero or a negative one becomes kMinMass, so the
    // scaling below has a positive target.
    const float m = std::max(kMinMass, std::isfinite(mass_) ? mass_ : 1.0f);
    if (md.mass > 0.0f) {
        // Box2D gives inertia about the body's origin, so the offset part is removed before
        // scaling and added back for the new mass. With shape mass 4, inertia 6, centre 1 away and
        // a wanted mass of 2, k is 0.5, central is (6 - 4) * 0.5 = 1 and the new inertia is 1 + 2
        // * 1 = 3.
        const float k = m / md.mass;
        const float d2 = b2Dot(md.center, md.center);
        const float central = (md.I - md.mass * d2) * k;
        md.mass = m;
        // A tiny shape far from the body's origin has no usable inertia.
        md.I = central > 1e-5f * std::max(1.0f, m * d2) ? central + m * d2 : 0.0f;
    } else {
        // Without shape mass there is nothing to scale: the whole mass sits at the origin, and
        // zero inertia means torques do not turn the body.
        md.mass = m;
        md.center.SetZero();
        md.I = 0.0f;
    }
    body_->SetMassData(&md);
}

// Needs an existing body, and `frame` must be that of the current parent. The velocities are kept.
void Rigidbody::Teleport(const ParentFrame& frame) {
    const Transform& t = transform();
    const glm::vec3 p = t.position();
    worldRotation_ = t.rotation();
    worldZ_ = p.z;
    stamp_.Take(t, frame);
    body_->SetTransform(plane::ToB2(p), plane::AngleOf(worldRotation_));
    // SetTransform does not wake a sleeping body, which would otherwise hang at the new place.
    body_->SetAwake(true);
    wasAwake_ = true;
}

// Takes only x, y and the z turn from Box2D and joins them with the kept depth and tilt to a world
// pose, then converts that to the parent's space.
void Rigidbody::WritePose(const ParentFrame& frame) {
    const b2Transform& xf = body_->GetTransform();
    const glm::quat world = plane::WithAngle(worldRotation_, xf.q.c, xf.q.s);
    const glm::vec3 p{xf.p.x, xf.p.y, worldZ_};
    Transform& t = transform();
    // Under an identity parent the local pose equals the world pose, so no matrix work is needed.
    if (frame.identity()) {
        t.SetLocalPosition(p);
        t.SetLocalRotation(world);
    } else if (frame.singular()) {
        // A singular parent matrix has no inverse, so the Transform is given the world pose
        // instead.
        t.SetPositionAndRotation(p, world);
    } else {
        // With an unscaled parent at (10, 0) turned 90 degrees about z, a body at (10, 2) with
        // angle 90 gets local position (2, 0) and local angle 0.
        t.SetLocalPosition(glm::vec3(frame.inverse() * glm::vec4(p, 1.0f)));
        t.SetLocalRotation(glm::inverse(frame.rotation()) * world);
    }
    worldRotation_ = world;
    // Must follow the writes above, or the next Matches would take them for a change by game code.
    stamp_.Take(t, frame);
}

// ------------------------------------------------------------------ settings

void Rigidbody::SetMass(float mass) {
    mass_ = mass;
    ApplyMass();
}

void Rigidbody::SetDrag(float drag) {
    drag_ = drag;
    if (body_) body_->SetLinearDamping(std::max(0.0f, drag));
}

void Rigidbody::SetAngularDrag(float drag) {
    angularDrag_ = drag;
    if (body_) body_->SetAngularDamping(std::max(0.0f, drag));
}

void Rigidbody::SetUseGravity(bool use) {
    useGravity_ = use;
    if (body_) {
        body_->SetGravityScale(use ? 1.0f : 0.0f);
        // A sleeping body is not integrated, so without waking it would ignore the new gravity
        // setting.
        body_->SetAwake(true);
    }
}

void Rigidbody::SetKinematic(bool kinematic) {
    if (isKinematic_ == kinematic) return;
    isKinematic_ = kinematic;
    if (!body_) return;
    if (kinematic) {
        // A kinematic body stays where it is until game code moves it.
        body_->SetLinearVelocity(b2Vec2_zero);
        body_->SetAngularVelocity(0.0f);
    }
    body_->SetType(kinematic ? b2_kinematicBody : b2_dynamicBody);
    body_->SetAwake(true);
    // SetType makes Box2D compute the mass from the shapes again, so the set mass has to be put
    // back afterwards.
    ApplyMass();
}

void Rigidbody::SetFreezeRotation(bool freeze) {
    freezeRotation_ = freeze;
    if (body_) {
        body_->SetFixedRotation(freeze);
        // Changing the fixed rotation flag also resets Box2D's mass data.
        ApplyMass();
    }
}

RigidbodyConstraints Rigidbody::constraints() const {
    return otherConstraints_ | (freezeRotation_ ? RigidbodyConstraints::FreezeRotationZ : RigidbodyConstraints::None);
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    // The z rotation flag lives in freezeRotation_ alone, so SetFreezeRotation and constraints()
    // cannot disagree; the other flags are only stored and reported back.
    otherConstraints_ = constraints & ~RigidbodyConstraints::FreezeRotationZ;
    if (Any(constraints & (RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionY)))
        Log::Warning("Rigidbody on \"" + gameObject().name() +
                     "\": position x and y cannot be frozen in the gameplay plane; the body stays free to move");
    SetFreezeRotation(Any(constraints & RigidbodyConstraints::FreezeRotationZ));
}

void Rigidbody::SetCollisionDetection(CollisionDetectionMode mode) {
    collisionDetection_ = mode;
    if (body_) body_->SetBullet(mode == CollisionDetectionMode::Continuous);
}

void Rigidbody::SetCollisionGroup(int group) {
    if (collisionGroup_ == group) return;
    collisionGroup_ = group;
    // Pairs are filtered again at the next step (the layer filter reads the group).
    if (body_)
        for (b2Fixture* f = body_->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
}

int Rigidbody::NewCollisionGroup() {
    // Shared by all bodies; the first group handed out is 1.
    static int last = 0;
    return ++last;
}

// ------------------------------------------------------------------ motion

glm::vec3 Rigidbody::velocity() const {
    return body_ ? plane::ToVec3(body_->GetLinearVelocity()) : glm::vec3(0.0f);
}

void Rigidbody::SetVelocity(const glm::vec3& v) {
    if (!body_) return;
    body_->SetLinearVelocity(plane::ToB2(v));
    // Box2D wakes a body by itself only for a velocity other than zero; this covers zero too.
    body_->SetAwake(true);
}

float Rigidbody::angularVelocity() const { return body_ ? glm::degrees(body_->GetAngularVelocity()) : 0.0f; }

void Rigidbody::SetAngularVelocity(float degreesPerSecond) {
    if (!body_) return;
    body_->SetAngularVelocity(glm::radians(degreesPerSecond));
    body_->SetAwake(true);
}

void Rigidbody::AddForce(const glm::vec3& f, ForceMode mode) {
    if (!body_ || body_->GetType() != b2_dynamicBody) return;
    const b2Vec2 v = plane::ToB2(f);
    // Box2D takes forces and impulses, so the two modes that ignore mass are multiplied by it: an
    // acceleration of 3 on a mass of 2 becomes a force of 6. Impulses change the velocity at once.
    switch (mode) {
        case ForceMode::Force: body_->ApplyForceToCenter(v, true); break;
        case ForceMode::Acceleration: body_->ApplyForceToCenter(body_->GetMass() * v, true); break;
        case ForceMode::Impulse: body_->ApplyLinearImpulseToCenter(v, true); break;
        case ForceMode::VelocityChange: body_->ApplyLinearImpulseToCenter(body_->GetMass() * v, true); break;
    }
}

void Rigidbody::AddForceAtPosition(const glm::vec3& f, const glm::vec3& point, ForceMode mode) {
    if (!body_ || body_->GetType() != b2_dynamicBody) return;
    const b2Vec2 v = plane::ToB2(f);
    const b2Vec2 p = plane::ToB2(point);
    // The point is in world space; a push whose line misses the centre of mass also turns the
    // body.
    switch (mode) {
        case ForceMode::Force: body_->ApplyForce(v, p, true); break;
        case ForceMode::Acceleration: body_->ApplyForce(body_->GetMass() * v, p, true); break;
        case ForceMode::Impulse: body_->ApplyLinearImpulse(v, p, true); break;
        case ForceMode::VelocityChange: body_->ApplyLinearImpulse(body_->GetMass() * v, p, true); break;
    }
}

void Rigidbody::AddTorque(float torque, ForceMode mode) {
    if (!body_ || body_->GetType() != b2_dynamicBody) return;
    // Inertia about the centre of mass.
    const float inertia = body_->GetInertia() - body_->GetMass() * b2Dot(body_->GetLocalCenter(), body_->GetLocalCenter());
    // Force and Impulse pass the torque on as it is. The other two take degrees: 90 is turned into
    // about 1.57 radians and multiplied by the inertia.
    switch (mode) {
        case ForceMode::Force: body_->ApplyTorque(torque, true); break;
        case ForceMode::Impulse: body_->ApplyAngularImpulse(torque, true); break;
        case ForceMode::Acceleration: body_->ApplyTorque(inertia * glm::radians(torque), true); break;
        case ForceMode::VelocityChange: body_->ApplyAngularImpulse(inertia * glm::radians(torque), true); break;
    }
}

void Rigidbody::MovePosition(const glm::vec3& p) {
    if (!body_) return;
    // Only the target is stored and the body queued with the world; a later call replaces the
    // target, and z is ignored.
    moveTarget_ = {p.x, p.y};
    movePosition_ = true;
    world_->AddMover(*this);
}

void Rigidbody::MoveRotation(float degrees) {
    if (!body_) return;
    moveAngle_ = glm::radians(degrees);
    moveRotation_ = true;
    world_->AddMover(*this);
}

// Only the turn about z is used; tilt about x and y is dropped.
void Rigidbody::MoveRotation(const glm::quat& rotation) { MoveRotation(glm::degrees(plane::AngleOf(rotation))); }

glm::vec3 Rigidbody::position() const {
    if (!body_) return transform().position();
    // Read from Box2D, so it can differ from a Transform that game code has moved since the last
    // sync.
    return plane::ToVec3(body_->GetPosition(), worldZ_);
}

float Rigidbody::rotation() const {
    if (!body_) return glm::degrees(plane::AngleOf(transform().rotation()));
    // Box2D does not wrap its angle: after two full turns from 0 this gives 720.
    return glm::degrees(body_->GetAngle());
}

glm::vec3 Rigidbody::worldCenterOfMass() const {
    if (!body_) return transform().position();
    return plane::ToVec3(body_->GetWorldCenter(), worldZ_);
}

glm::vec3 Rigidbody::GetPointVelocity(const glm::vec3& point) const {
    if (!body_) return glm::vec3(0.0f);
    return plane::ToVec3(body_->GetLinearVelocityFromWorldPoint(plane::ToB2(point)));
}

void Rigidbody::Sleep() {
    if (body_) body_->SetAwake(false);
}

void Rigidbody::WakeUp() {
    if (body_) body_->SetAwake(true);
}

bool Rigidbody::IsSleeping() const { return body_ && !body_->IsAwake(); }

void Rigidbody::CopyLiveState(const Rigidbody& source) {
    otherConstraints_ = source.otherConstraints_;
    if (!body_ || !source.body_) return;
    body_->SetLinearVelocity(source.body_->GetLinearVelocity());
    body_->SetAngularVelocity(source.body_->GetAngularVelocity());
    // Comes last because setting a velocity can wake the body, which would undo a copied sleep.
    body_->SetAwake(source.body_->IsAwake());
}

}  // namespace engine
