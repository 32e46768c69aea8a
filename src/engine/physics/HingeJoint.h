#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Serial.h"
#include "engine/physics/JointLimits.h"
#include "engine/physics/JointMotor.h"
#include "engine/physics/Rigidbody.h"

class b2Joint;

namespace engine {

class PhysicsWorld;

// Pins its object's Rigidbody to `connectedBody` (or to the fixed world when
// that is empty) at a point, leaving it free to turn about z. The Box2D joint
// is made at the next physics sync after the component is enabled or its
// set-up changes, and goes at once when the component is disabled or
// destroyed. When a body it joins goes away the joint goes with it; it comes
// back if that body comes back (a connected body that was destroyed leaves
// the hinge joining nothing).
class HingeJoint : public Component {
public:
    template <class F>
    static void Reflect(F& f) {
        f("connectedBody", &HingeJoint::connectedBody_);
        f("anchor", &HingeJoint::anchor_);
        f("connectedAnchor", &HingeJoint::connectedAnchor_);
        f("autoConfigureConnectedAnchor", &HingeJoint::autoConfigureConnectedAnchor_);
        f("useLimits", &HingeJoint::useLimits_);
        f("limits", &HingeJoint::limits_);
        f("useMotor", &HingeJoint::useMotor_);
        f("motor", &HingeJoint::motor_);
        f("enableCollision", &HingeJoint::enableCollision_);
    }

    Rigidbody* connectedBody() const { return connectedBody_.get(); }
    void SetConnectedBody(Rigidbody* body);
    // In the object's local frame.
    const glm::vec3& anchor() const { return anchor_; }
    void SetAnchor(const glm::vec3& anchor);
    // In the connected body's local frame, or in world space for the world.
    // With autoConfigureConnectedAnchor it is computed from `anchor` each time
    // the joint is made.
    const glm::vec3& connectedAnchor() const { return connectedAnchor_; }
    void SetConnectedAnchor(const glm::vec3& anchor);
    bool autoConfigureConnectedAnchor() const { return autoConfigureConnectedAnchor_; }
    void SetAutoConfigureConnectedAnchor(bool automatic);
    bool useLimits() const { return useLimits_; }
    void SetUseLimits(bool use);
    const JointLimits& limits() const { return limits_; }
    void SetLimits(const JointLimits& limits);
    bool useMotor() const { return useMotor_; }
    void SetUseMotor(bool use);
    const JointMotor& motor() const { return motor_; }
    void SetMotor(const JointMotor& motor);
    // Whether the two joined bodies collide with each other.
    bool enableCollision() const { return enableCollision_; }
    void SetEnableCollision(bool enable);

    // True while the Box2D joint exists.
    bool isJoined() const { return joint_ != nullptr; }
    // Degrees of the own body relative to the connected one since creation.
    float angle() const;
    // Degrees per second.
    float velocity() const;
    // World position of the anchor on the own body.
    glm::vec3 worldAnchor() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend class JointReleaser;

    void Invalidate();
    bool TryBuild();
    void DestroyJoint();
    void ApplyLimitsAndMotor();

    Ref<Rigidbody> connectedBody_;
    glm::vec3 anchor_{0.0f};
    glm::vec3 connectedAnchor_{0.0f};
    bool autoConfigureConnectedAnchor_ = true;
    bool useLimits_ = false;
    JointLimits limits_;
    bool useMotor_ = false;
    JointMotor motor_;
    bool enableCollision_ = false;

    PhysicsWorld* world_ = nullptr;
    size_t index_ = 0;
    b2Joint* joint_ = nullptr;
    bool needsBuild_ = false;
    bool warned_ = false;
};

}  // namespace engine
