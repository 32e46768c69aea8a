#pragma once

namespace engine {

// The turning range of a hinge, in degrees, of its own body relative to the
// connected one (counter-clockwise positive), measured from the pose at creation.
struct JointLimits {
    float min = 0.0f;
    float max = 0.0f;

    template <class F>
    static void Reflect(F& f) {
        f("min", &JointLimits::min);
        f("max", &JointLimits::max);
    }
};

}  // namespace engine
