#pragma once
#include <glm/glm.hpp>

#include "engine/physics/Joint.h"
#include "engine/physics/JointLimits.h"
#include "engine/physics/JointMotor.h"

namespace engine {

// Pins its object's Rigidbody to `connectedBody` (or to the fixed world when
// that is empty) at a point, leaving it free to turn about z. Made, remade
// and let go as every Joint is.
class HingeJoint : public Joint {
public:
    template <class F>
    static void Reflect(F& f) {
        Joint::Reflect(f);
        f("useLimits", &HingeJoint::useLimits_);
        f("limits", &HingeJoint::limits_);
        f("useMotor", &HingeJoint::useMotor_);
        f("motor", &HingeJoint::motor_);
    }

    bool useLimits() const { return useLimits_; }
    void SetUseLimits(bool use);
    const JointLimits& limits() const { return limits_; }
    void SetLimits(const JointLimits& limits);
    bool useMotor() const { return useMotor_; }
    void SetUseMotor(bool use);
    const JointMotor& motor() const { return motor_; }
    void SetMotor(const JointMotor& motor);

    // Degrees of the own body relative to the connected one since creation.
    float angle() const;
    // Degrees per second.
    float velocity() const;

    // A live copy measures its angle (and limits) from the original's pose
    // at creation, not from its own.
    void CopyLiveState(const HingeJoint& source);

private:
    b2Joint* Create(const Ends& ends) override;
    void ApplyLimitsAndMotor(b2Joint* made);

    bool useLimits_ = false;
    JointLimits limits_;
    bool useMotor_ = false;
    JointMotor motor_;
    // Radians; taken from the original by a live copy for its first joint.
    bool hasCopiedReference_ = false;
    float copiedReference_ = 0.0f;
};

}  // namespace engine
