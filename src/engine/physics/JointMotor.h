#pragma once

namespace engine {

// A hinge motor: drives the turning speed of the hinge (degrees per second,
// counter-clockwise positive) with at most `force` of torque (N m).
struct JointMotor {
    float targetVelocity = 0.0f;
    float force = 0.0f;

    template <class F>
    static void Reflect(F& f) {
        f("targetVelocity", &JointMotor::targetVelocity);
        f("force", &JointMotor::force);
    }
};

}  // namespace engine
