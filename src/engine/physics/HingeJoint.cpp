#include "engine/physics/HingeJoint.h"

#include <box2d/b2_body.h>
#include <box2d/b2_revolute_joint.h>
#include <box2d/b2_world.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PlaneMath.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

void HingeJoint::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Current(); w && !world_) w->AddJoint(*this);
}

void HingeJoint::OnDisable() {
    if (world_) world_->RemoveJoint(*this);
}

void HingeJoint::Invalidate() {
    if (!world_) return;
    DestroyJoint();
    if (!needsBuild_) {
        needsBuild_ = true;
        ++world_->pendingJoints_;
    }
}

void HingeJoint::DestroyJoint() {
    if (!joint_) return;
    world_->world_->DestroyJoint(joint_);
    joint_ = nullptr;
}

bool HingeJoint::TryBuild() {
    Rigidbody* own = gameObject().GetComponent<Rigidbody>();
    if (!own) {
        if (!warned_) {
            warned_ = true;
            Log::Warning("HingeJoint on \"" + gameObject().name() + "\" has no Rigidbody on its object; it joins nothing");
        }
        return false;
    }
    if (!own->body_ || own->world_ != world_) return false;
    Rigidbody* other = nullptr;
    if (connectedBody_.id()) {
        // A connected body that is gone, or has no body now, joins nothing.
        other = connectedBody_.get();
        if (!other || !other->body_ || other->world_ != world_) return false;
        if (other == own) {
            if (!warned_) {
                warned_ = true;
                Log::Warning("HingeJoint on \"" + gameObject().name() + "\" is connected to its own body");
            }
            return false;
        }
    }
    warned_ = false;
    const glm::vec3 worldAnchor = transform().TransformPoint(anchor_);
    if (autoConfigureConnectedAnchor_)
        connectedAnchor_ = other ? other->transform().InverseTransformPoint(worldAnchor) : worldAnchor;
    const glm::vec3 connectedWorld = other ? other->transform().TransformPoint(connectedAnchor_) : connectedAnchor_;

    // Body A is the connected one, so that the joint angle is the own body's turn relative to it.
    b2RevoluteJointDef def;
    def.bodyA = other ? other->body_ : world_->ground_;
    def.bodyB = own->body_;
    def.localAnchorA = def.bodyA->GetLocalPoint(plane::ToB2(connectedWorld));
    def.localAnchorB = def.bodyB->GetLocalPoint(plane::ToB2(worldAnchor));
    def.referenceAngle = def.bodyB->GetAngle() - def.bodyA->GetAngle();
    def.collideConnected = enableCollision_;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    joint_ = world_->world_->CreateJoint(&def);
    ApplyLimitsAndMotor();
    return true;
}

void HingeJoint::ApplyLimitsAndMotor() {
    if (!joint_) return;
    auto* j = static_cast<b2RevoluteJoint*>(joint_);
    const float lo = glm::radians(std::min(limits_.min, limits_.max));
    const float hi = glm::radians(std::max(limits_.min, limits_.max));
    j->SetLimits(lo, hi);
    j->EnableLimit(useLimits_);
    j->SetMotorSpeed(glm::radians(motor_.targetVelocity));
    j->SetMaxMotorTorque(std::max(0.0f, motor_.force));
    j->EnableMotor(useMotor_);
    j->GetBodyA()->SetAwake(true);
    j->GetBodyB()->SetAwake(true);
}

// ------------------------------------------------------------------ settings

void HingeJoint::SetConnectedBody(Rigidbody* body) {
    connectedBody_ = Ref<Rigidbody>(body);
    Invalidate();
}

void HingeJoint::SetAnchor(const glm::vec3& anchor) {
    anchor_ = anchor;
    Invalidate();
}

void HingeJoint::SetConnectedAnchor(const glm::vec3& anchor) {
    connectedAnchor_ = anchor;
    Invalidate();
}

void HingeJoint::SetAutoConfigureConnectedAnchor(bool automatic) {
    autoConfigureConnectedAnchor_ = automatic;
    Invalidate();
}

void HingeJoint::SetEnableCollision(bool enable) {
    enableCollision_ = enable;
    Invalidate();
}

void HingeJoint::SetUseLimits(bool use) {
    useLimits_ = use;
    ApplyLimitsAndMotor();
}

void HingeJoint::SetLimits(const JointLimits& limits) {
    limits_ = limits;
    ApplyLimitsAndMotor();
}

void HingeJoint::SetUseMotor(bool use) {
    useMotor_ = use;
    ApplyLimitsAndMotor();
}

void HingeJoint::SetMotor(const JointMotor& motor) {
    motor_ = motor;
    ApplyLimitsAndMotor();
}

float HingeJoint::angle() const {
    return joint_ ? glm::degrees(static_cast<const b2RevoluteJoint*>(joint_)->GetJointAngle()) : 0.0f;
}

float HingeJoint::velocity() const {
    return joint_ ? glm::degrees(static_cast<const b2RevoluteJoint*>(joint_)->GetJointSpeed()) : 0.0f;
}

glm::vec3 HingeJoint::worldAnchor() const {
    if (joint_) return plane::ToVec3(joint_->GetAnchorB(), transform().position().z);
    return transform().TransformPoint(anchor_);
}

}  // namespace engine
