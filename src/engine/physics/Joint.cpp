/*
 * Runs the life of a joint component: enabling lists it with the current PhysicsWorld, a sync
 * calls TryBuild to resolve the bodies and anchors, and the derived Create makes the Box2D joint
 * through Make. Setters here change values that are fixed once a joint is made, so they go through
 * Invalidate, which drops the joint and queues another build. The needsBuild_ flag and the world's
 * pendingJoints_ count must change together.
 */
#include "engine/physics/Joint.h"

#include <box2d/b2_body.h>
#include <box2d/b2_joint.h>
#include <box2d/b2_world.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PlaneMath.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

void Joint::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Current(); w && !world_) w->AddJoint(*this);
}

void Joint::OnDisable() {
    if (world_) world_->RemoveJoint(*this);
}

void Joint::Invalidate() {
    if (!world_) return;
    DestroyJoint();
    // A joint already waiting is not counted again, so several setters in a row add one to the
    // pending count.
    if (!needsBuild_) {
        needsBuild_ = true;
        ++world_->pendingJoints_;
    }
}

void Joint::DestroyJoint() {
    if (!joint_) return;
    world_->world_->DestroyJoint(joint_);
    joint_ = nullptr;
}

// Returning false leaves needsBuild_ set, so the world tries again at each later sync that runs.
bool Joint::TryBuild() {
    Rigidbody* own = gameObject().GetComponent<Rigidbody>();
    if (!own) {
        if (!warned_) {
            warned_ = true;
            Log::Warning(TypeName() + " on \"" + gameObject().name() + "\" has no Rigidbody on its object; it joins nothing");
        }
        return false;
    }
    if (!own->body_ || own->world_ != world_) return false;
    Rigidbody* other = nullptr;
    // A set id whose object cannot be resolved differs from an id that was not set: the first
    // joins nothing, the second joins the world's ground body.
    if (connectedBody_.id()) {
        // A connected body that is gone, or has no body now, joins nothing.
        other = connectedBody_.get();
        if (!other || !other->body_ || other->world_ != world_) return false;
        if (other == own) {
            if (!warned_) {
                warned_ = true;
                Log::Warning(TypeName() + " on \"" + gameObject().name() + "\" is connected to its own body");
            }
            return false;
        }
    }
    // Both ends are usable again, so a later misconfiguration is reported anew.
    warned_ = false;
    Ends ends;
    ends.anchor = transform().TransformPoint(anchor_);
    // Both anchors then meet at one world point: an anchor at (3, 2) and an unrotated, unscaled
    // body at (1, 2) give a connected anchor of (2, 0).
    if (autoConfigureConnectedAnchor_)
        connectedAnchor_ = other ? other->transform().InverseTransformPoint(ends.anchor) : ends.anchor;
    ends.connectedAnchor = other ? other->transform().TransformPoint(connectedAnchor_) : connectedAnchor_;
    ends.connected = other ? other->body_ : world_->ground_;
    ends.own = own->body_;
    joint_ = Create(ends);
    return joint_ != nullptr;
}

b2Joint* Joint::Make(b2JointDef& def, const Ends& ends) {
    def.bodyA = ends.connected;
    def.bodyB = ends.own;
    def.collideConnected = enableCollision_;
    // JointReleaser reads this pointer back to find the component when Box2D destroys the joint.
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    b2Joint* j = world_->world_->CreateJoint(&def);
    j->GetBodyA()->SetAwake(true);
    j->GetBodyB()->SetAwake(true);
    return j;
}

void Joint::CopyLiveState(const Joint& source) {
    // Only a reference to a destroyed body is taken over here; without it the copy's empty field
    // would join it to the world.
    if (source.connectedBody_.id() && !source.connectedBody_.get()) {
        connectedBody_ = source.connectedBody_;
        Invalidate();
    }
}

// ------------------------------------------------------------------ settings

void Joint::SetConnectedBody(Rigidbody* body) {
    connectedBody_ = Ref<Rigidbody>(body);
    Invalidate();
}

void Joint::SetAnchor(const glm::vec3& anchor) {
    anchor_ = anchor;
    Invalidate();
}

void Joint::SetConnectedAnchor(const glm::vec3& anchor) {
    connectedAnchor_ = anchor;
    Invalidate();
}

void Joint::SetAutoConfigureConnectedAnchor(bool automatic) {
    autoConfigureConnectedAnchor_ = automatic;
    Invalidate();
}

void Joint::SetEnableCollision(bool enable) {
    enableCollision_ = enable;
    Invalidate();
}

glm::vec3 Joint::worldAnchor() const {
    // Body B is the own end, as Make sets it. Box2D has no depth, so z comes from the object's
    // Transform.
    if (joint_) return plane::ToVec3(joint_->GetAnchorB(), transform().position().z);
    return transform().TransformPoint(anchor_);
}

glm::vec3 Joint::connectedWorldAnchor() const {
    const float z = transform().position().z;
    if (joint_) return plane::ToVec3(joint_->GetAnchorA(), z);
    if (Rigidbody* other = connectedBody_.get()) return other->transform().TransformPoint(connectedAnchor_);
    return connectedAnchor_;
}

}  // namespace engine
