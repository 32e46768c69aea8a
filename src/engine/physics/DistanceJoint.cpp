#include "engine/physics/DistanceJoint.h"

#include <box2d/b2_body.h>
#include <box2d/b2_distance_joint.h>

#include <algorithm>

#include "engine/physics/PlaneMath.h"

namespace engine {

b2Joint* DistanceJoint::Create(const Ends& ends) {
    b2DistanceJointDef def;
    def.localAnchorA = ends.connected->GetLocalPoint(plane::ToB2(ends.connectedAnchor));
    def.localAnchorB = ends.own->GetLocalPoint(plane::ToB2(ends.anchor));
    if (autoConfigureMaxLength_) maxLength_ = glm::length(glm::vec2(ends.anchor - ends.connectedAnchor));
    b2Joint* j = Make(def, ends);
    Apply(j);
    return j;
}

void DistanceJoint::Apply(b2Joint* made) const {
    if (!made) return;
    auto* j = static_cast<b2DistanceJoint*>(made);
    // Kept finite for Box2D (see SpringJoint).
    const float hi = std::clamp(maxLength_, 0.0f, 1e5f);
    const float lo = std::clamp(minLength_, 0.0f, hi);
    // No spring: slack between the limits, rigid when they meet.
    j->SetStiffness(0.0f);
    j->SetDamping(0.0f);
    j->SetLength(hi);
    // Box2D clamps each limit against the other: open the range, then narrow it.
    j->SetMinLength(0.0f);
    j->SetMaxLength(hi);
    j->SetMinLength(lo);
    j->GetBodyA()->SetAwake(true);
    j->GetBodyB()->SetAwake(true);
}

void DistanceJoint::SetMaxLength(float length) {
    maxLength_ = length;
    Apply(joint());
}

void DistanceJoint::SetMinLength(float length) {
    minLength_ = length;
    Apply(joint());
}

void DistanceJoint::SetAutoConfigureMaxLength(bool automatic) {
    autoConfigureMaxLength_ = automatic;
    Invalidate();
}

float DistanceJoint::currentLength() const {
    return joint() ? static_cast<const b2DistanceJoint*>(joint())->GetCurrentLength() : 0.0f;
}

}  // namespace engine
