#pragma once
#include "engine/physics/Joint.h"

namespace engine {

// A spring between its object's Rigidbody and `connectedBody` (or the fixed
// world): it pulls and pushes the two anchors towards `distance` apart,
// oscillating at `frequency` Hz with `dampingRatio` (0 bounces on, 1 settles
// without overshoot) whatever the masses of the bodies; a frequency of 0 or
// less makes it a rigid rod of that length. The anchors never come closer
// than `minLength` nor, when `maxLength` is above 0, further than it. With
// autoConfigureDistance the distance is measured each time the joint is made.
class SpringJoint : public Joint {
public:
    template <class F>
    static void Reflect(F& f) {
        Joint::Reflect(f);
        f("distance", &SpringJoint::distance_);
        f("autoConfigureDistance", &SpringJoint::autoConfigureDistance_);
        f("frequency", &SpringJoint::frequency_);
        f("dampingRatio", &SpringJoint::dampingRatio_);
        f("minLength", &SpringJoint::minLength_);
        f("maxLength", &SpringJoint::maxLength_);
    }

    // The rest length, m.
    float distance() const { return distance_; }
    void SetDistance(float distance);
    bool autoConfigureDistance() const { return autoConfigureDistance_; }
    void SetAutoConfigureDistance(bool automatic);
    // Hz.
    float frequency() const { return frequency_; }
    void SetFrequency(float hertz);
    float dampingRatio() const { return dampingRatio_; }
    void SetDampingRatio(float ratio);
    float minLength() const { return minLength_; }
    void SetMinLength(float length);
    // 0 or less: no upper limit.
    float maxLength() const { return maxLength_; }
    void SetMaxLength(float length);

    // Distance between the two anchors now (0 while not joined).
    float currentLength() const;

private:
    b2Joint* Create(const Ends& ends) override;
    void OnBodyMassChanged() override;
    // Lengths and stiffness onto the Box2D joint.
    void Apply(b2Joint* made) const;

    float distance_ = 1.0f;
    bool autoConfigureDistance_ = false;
    float frequency_ = 2.0f;
    float dampingRatio_ = 0.2f;
    float minLength_ = 0.0f;
    float maxLength_ = 0.0f;
};

}  // namespace engine
