#include "engine/physics/SpringJoint.h"

#include <box2d/b2_body.h>
#include <box2d/b2_distance_joint.h>

#include <algorithm>

#include "engine/physics/PlaneMath.h"

namespace engine {
namespace {
// "No upper limit", finite: Box2D 2.4.1 multiplies the distance to the upper
// limit by the joint's mass, and with FLT_MAX between two bodies without mass
// (both kinematic) that is 0 * infinity and both bodies end up nowhere.
constexpr float kUnlimited = 1e5f;
}  // namespace

b2Joint* SpringJoint::Create(const Ends& ends) {
    b2DistanceJointDef def;
    def.localAnchorA = ends.connected->GetLocalPoint(plane::ToB2(ends.connectedAnchor));
    def.localAnchorB = ends.own->GetLocalPoint(plane::ToB2(ends.anchor));
    if (autoConfigureDistance_) distance_ = glm::length(glm::vec2(ends.anchor - ends.connectedAnchor));
    b2Joint* j = Make(def, ends);
    Apply(j);
    return j;
}

void SpringJoint::Apply(b2Joint* made) const {
    if (!made) return;
    auto* j = static_cast<b2DistanceJoint*>(made);
    const bool rigid = !(frequency_ > 0.0f);
    const float length = std::max(0.0f, distance_);
    float lo = std::max(0.0f, minLength_);
    float hi = maxLength_ > 0.0f ? std::min(maxLength_, kUnlimited) : kUnlimited;
    if (hi < lo) std::swap(lo, hi);
    if (rigid) lo = hi = length;
    j->SetLength(length);
    // Box2D clamps each limit against the other: open the range, then narrow it.
    j->SetMinLength(0.0f);
    j->SetMaxLength(hi);
    j->SetMinLength(lo);
    float stiffness = 0.0f, damping = 0.0f;
    if (!rigid)
        b2LinearStiffness(stiffness, damping, frequency_, std::max(0.0f, dampingRatio_), j->GetBodyA(), j->GetBodyB());
    j->SetStiffness(stiffness);
    j->SetDamping(damping);
    j->GetBodyA()->SetAwake(true);
    j->GetBodyB()->SetAwake(true);
}

void SpringJoint::OnBodyMassChanged() { Apply(joint()); }

// ------------------------------------------------------------------ settings

void SpringJoint::SetDistance(float distance) {
    distance_ = distance;
    Apply(joint());
}

void SpringJoint::SetAutoConfigureDistance(bool automatic) {
    autoConfigureDistance_ = automatic;
    Invalidate();
}

void SpringJoint::SetFrequency(float hertz) {
    frequency_ = hertz;
    Apply(joint());
}

void SpringJoint::SetDampingRatio(float ratio) {
    dampingRatio_ = ratio;
    Apply(joint());
}

void SpringJoint::SetMinLength(float length) {
    minLength_ = length;
    Apply(joint());
}

void SpringJoint::SetMaxLength(float length) {
    maxLength_ = length;
    Apply(joint());
}

float SpringJoint::currentLength() const {
    return joint() ? static_cast<const b2DistanceJoint*>(joint())->GetCurrentLength() : 0.0f;
}

}  // namespace engine
