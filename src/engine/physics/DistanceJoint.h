#pragma once
#include "engine/physics/Joint.h"

namespace engine {

// Keeps its object's Rigidbody and `connectedBody` (or the fixed world) no
// further apart than `maxLength` between the anchors: slack below it, taut at
// it, like a rope segment. With minLength at maxLength or above it is a rigid
// rod. With autoConfigureMaxLength the length is measured each time the joint
// is made.
class DistanceJoint : public Joint {
public:
    template <class F>
    static void Reflect(F& f) {
        Joint::Reflect(f);
        f("maxLength", &DistanceJoint::maxLength_);
        f("minLength", &DistanceJoint::minLength_);
        f("autoConfigureMaxLength", &DistanceJoint::autoConfigureMaxLength_);
    }

    // m.
    float maxLength() const { return maxLength_; }
    void SetMaxLength(float length);
    float minLength() const { return minLength_; }
    void SetMinLength(float length);
    bool autoConfigureMaxLength() const { return autoConfigureMaxLength_; }
    void SetAutoConfigureMaxLength(bool automatic);

    // Distance between the two anchors now (0 while not joined).
    float currentLength() const;

private:
    b2Joint* Create(const Ends& ends) override;
    void Apply(b2Joint* made) const;

    float maxLength_ = 1.0f;
    float minLength_ = 0.0f;
    bool autoConfigureMaxLength_ = false;
};

}  // namespace engine
