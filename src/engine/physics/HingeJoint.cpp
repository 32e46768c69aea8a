/*
 * Builds a Box2D revolute joint from the base class's resolved ends and keeps its limits and motor
 * in step with the component's fields. The fields hold degrees and Box2D takes radians, so the
 * conversion happens here in both directions. Setters store the value and push it straight into
 * the live joint, without a rebuild; with no joint yet, the stored value is applied when Create
 * runs.
 */
#include "engine/physics/HingeJoint.h"

#include <box2d/b2_body.h>
#include <box2d/b2_revolute_joint.h>

#include <algorithm>

#include "engine/physics/PlaneMath.h"

namespace engine {

b2Joint* HingeJoint::Create(const Ends& ends) {
    // Body A is the connected one, so that the joint angle is the own body's turn relative to it.
    b2RevoluteJointDef def;
    def.localAnchorA = ends.connected->GetLocalPoint(plane::ToB2(ends.connectedAnchor));
    def.localAnchorB = ends.own->GetLocalPoint(plane::ToB2(ends.anchor));
    // The pose at creation becomes angle zero: with the own body at 30 degrees and the connected
    // one at 10, the reference is 20 and the joint reads 30 - 10 - 20 = 0.
    def.referenceAngle = ends.own->GetAngle() - ends.connected->GetAngle();
    if (hasCopiedReference_) {
        def.referenceAngle = copiedReference_;
        // Used up by one build, so a later rebuild measures from the pose the bodies have then.
        hasCopiedReference_ = false;
    }
    b2Joint* j = Make(def, ends);
    ApplyLimitsAndMotor(j);
    return j;
}

void HingeJoint::ApplyLimitsAndMotor(b2Joint* made) {
    if (!made) return;
    auto* j = static_cast<b2RevoluteJoint*>(made);
    // Box2D requires lower <= upper, so reversed limits are put in order: min 45 and max -45 give
    // -45 to 45.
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

void HingeJoint::SetUseLimits(bool use) {
    useLimits_ = use;
    ApplyLimitsAndMotor(joint());
}

void HingeJoint::SetLimits(const JointLimits& limits) {
    limits_ = limits;
    ApplyLimitsAndMotor(joint());
}

void HingeJoint::SetUseMotor(bool use) {
    useMotor_ = use;
    ApplyLimitsAndMotor(joint());
}

void HingeJoint::SetMotor(const JointMotor& motor) {
    motor_ = motor;
    ApplyLimitsAndMotor(joint());
}

void HingeJoint::CopyLiveState(const HingeJoint& source) {
    Joint::CopyLiveState(source);
    if (!source.joint()) return;
    copiedReference_ = static_cast<const b2RevoluteJoint*>(source.joint())->GetReferenceAngle();
    hasCopiedReference_ = true;
    // A joint this copy has already made carries its own reference angle, so it has to be made
    // again.
    Invalidate();
}

float HingeJoint::angle() const {
    return joint() ? glm::degrees(static_cast<const b2RevoluteJoint*>(joint())->GetJointAngle()) : 0.0f;
}

float HingeJoint::velocity() const {
    return joint() ? glm::degrees(static_cast<const b2RevoluteJoint*>(joint())->GetJointSpeed()) : 0.0f;
}

}  // namespace engine
