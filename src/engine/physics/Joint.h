#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/Rigidbody.h"

class b2Body;
class b2Joint;
struct b2JointDef;

namespace engine {

class PhysicsWorld;

// What every joint shares: it joins its object's Rigidbody to `connectedBody`
// (or to the fixed world when that is empty) at an anchor on each. The Box2D
// joint is made at the next physics sync after the component is enabled or
// its set-up changes, and goes at once when the component is disabled or
// destroyed. When a body it joins goes away the joint goes with it; it comes
// back if that body comes back (a connected body that was destroyed leaves
// the joint joining nothing).
class Joint : public Component {
public:
    template <class F>
    static void Reflect(F& f) {
        f("connectedBody", &Joint::connectedBody_);
        f("anchor", &Joint::anchor_);
        f("connectedAnchor", &Joint::connectedAnchor_);
        f("autoConfigureConnectedAnchor", &Joint::autoConfigureConnectedAnchor_);
        f("enableCollision", &Joint::enableCollision_);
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
    // Whether the two joined bodies collide with each other.
    bool enableCollision() const { return enableCollision_; }
    void SetEnableCollision(bool enable);

    // True while the Box2D joint exists.
    bool isJoined() const { return joint_ != nullptr; }
    // World position of the anchor on the own body.
    glm::vec3 worldAnchor() const;
    // World position of the anchor on the connected body (or in the world).
    glm::vec3 connectedWorldAnchor() const;

    void OnEnable() override;
    void OnDisable() override;
    // A live copy joins what the original joins: a connected body that was
    // destroyed stays a joint to nothing (its field reads as empty).
    void CopyLiveState(const Joint& source);

protected:
    // Where a new Box2D joint goes: the bodies and both anchors in world space.
    struct Ends {
        b2Body* connected = nullptr;  // the connected body, or the world's fixed body
        b2Body* own = nullptr;
        glm::vec3 connectedAnchor{0.0f};
        glm::vec3 anchor{0.0f};
    };
    // Makes the Box2D joint between the two ends (through Make).
    virtual b2Joint* Create(const Ends& ends) = 0;
    // A body joined by it changed its mass or became kinematic or dynamic.
    virtual void OnBodyMassChanged() {}
    // Creates the joint of `def`, with body A the connected end, body B the
    // own one, and the collision setting and owner filled in.
    b2Joint* Make(b2JointDef& def, const Ends& ends);
    b2Joint* joint() const { return joint_; }
    // The set-up changed: the joint is made again at the next sync.
    void Invalidate();

private:
    friend class PhysicsWorld;
    friend class JointReleaser;
    friend class Rigidbody;

    bool TryBuild();
    void DestroyJoint();

    Ref<Rigidbody> connectedBody_;
    glm::vec3 anchor_{0.0f};
    glm::vec3 connectedAnchor_{0.0f};
    bool autoConfigureConnectedAnchor_ = true;
    bool enableCollision_ = false;

    PhysicsWorld* world_ = nullptr;
    size_t index_ = 0;  // in the world's joint list
    b2Joint* joint_ = nullptr;
    bool needsBuild_ = false;
    bool warned_ = false;
};

}  // namespace engine
