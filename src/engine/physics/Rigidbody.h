#pragma once
#include <array>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EnumTraits.h"
#include "engine/physics/PoseStamp.h"

class b2Body;

namespace engine {

class Collider;
class ParentFrame;
class PhysicsWorld;

// How AddForce and AddTorque treat their argument.
enum class ForceMode {
    Force,           // N (N m), over the next step, scaled by mass
    Impulse,         // N s (N m s), at once
    VelocityChange,  // m/s (degrees/s for torque), at once, mass ignored
    Acceleration,    // m/s^2 (degrees/s^2), over the next step, mass ignored
};

enum class CollisionDetectionMode { Discrete, Continuous };

// Freedoms of a body that are held fixed, as bits. The gameplay plane always
// holds position z and rotation about x and y; rotation about z is the body's
// freezeRotation. Position x and y cannot be held by the plane physics.
enum class RigidbodyConstraints : uint32_t {
    None = 0,
    FreezePositionX = 1u << 0,
    FreezePositionY = 1u << 1,
    FreezePositionZ = 1u << 2,
    FreezeRotationX = 1u << 3,
    FreezeRotationY = 1u << 4,
    FreezeRotationZ = 1u << 5,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
    return static_cast<RigidbodyConstraints>(~static_cast<uint32_t>(a) & 0x3Fu);
}
constexpr bool Any(RigidbodyConstraints a) { return static_cast<uint32_t>(a) != 0; }

template <>
struct EnumTraits<CollisionDetectionMode> {
    static constexpr std::array<std::string_view, 2> names{"Discrete", "Continuous"};
};

// A body moved by physics in the gameplay plane: it moves in x and y and
// turns about z. Colliders on its object and on descendants without a body
// of their own make up its shape. The body exists while the component is
// enabled on an active object and a PhysicsWorld is running; after each step
// its pose is written back to the Transform (z and the x/y rotation kept).
// Moving the Transform from game code teleports the body at the next step.
class Rigidbody : public Component {
public:
    template <class F>
    static void Reflect(F& f) {
        f("mass", &Rigidbody::mass_);
        f("drag", &Rigidbody::drag_);
        f("angularDrag", &Rigidbody::angularDrag_);
        f("useGravity", &Rigidbody::useGravity_);
        f("isKinematic", &Rigidbody::isKinematic_);
        f("freezeRotation", &Rigidbody::freezeRotation_);
        f("collisionDetection", &Rigidbody::collisionDetection_);
        f("collisionGroup", &Rigidbody::collisionGroup_);
    }

    // kg; the shapes only place the centre of mass and the inertia.
    float mass() const { return mass_; }
    void SetMass(float mass);
    // Linear damping, 1/s.
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    // Kinematic bodies are moved only by game code (MovePosition, velocity,
    // Transform); becoming kinematic stops the body.
    bool isKinematic() const { return isKinematic_; }
    void SetKinematic(bool kinematic);
    // Stops turning about z.
    bool freezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool freeze);
    // The freedoms held fixed, exactly as last set (rotation about z is
    // freezeRotation; a freeze of position x or y is kept as data only and
    // logged as a warning, the plane physics cannot hold it).
    RigidbodyConstraints constraints() const;
    void SetConstraints(RigidbodyConstraints constraints);
    // Continuous: swept collision against other moving bodies too (fast, small
    // bodies); every body already sweeps against static and kinematic ones.
    CollisionDetectionMode collisionDetection() const { return collisionDetection_; }
    void SetCollisionDetection(CollisionDetectionMode mode);
    // Bodies that share a nonzero collision group never touch each other (the
    // bodies of one soft ball); 0, the default, is no group. NewCollisionGroup
    // hands out a group nobody else has.
    int collisionGroup() const { return collisionGroup_; }
    void SetCollisionGroup(int group);
    static int NewCollisionGroup();

    // m/s, z = 0. Zero while there is no body.
    glm::vec3 velocity() const;
    void SetVelocity(const glm::vec3& velocity);
    // Degrees per second about +z (counter-clockwise positive).
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);

    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint, ForceMode mode = ForceMode::Force);
    // About +z: N m for Force, N m s for Impulse, degrees/s (or /s^2) for the mass-free modes.
    void AddTorque(float torque, ForceMode mode = ForceMode::Force);

    // Moves the body to this pose during the next step, pushing what it meets
    // (meant for kinematic bodies; a dynamic body keeps its own velocity after).
    void MovePosition(const glm::vec3& position);
    void MoveRotation(float degrees);
    void MoveRotation(const glm::quat& rotation);

    // The body's pose: x and y from physics, z from the Transform.
    glm::vec3 position() const;
    // Degrees about z.
    float rotation() const;
    glm::vec3 worldCenterOfMass() const;
    glm::vec3 GetPointVelocity(const glm::vec3& worldPoint) const;

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;
    bool hasBody() const { return body_ != nullptr; }

    void OnEnable() override;
    void OnDisable() override;
    // A live copy moves as the original does now: its velocities and whether it sleeps.
    void CopyLiveState(const Rigidbody& source);

private:
    friend class PhysicsWorld;
    friend class Collider;
    friend class ContactRecorder;
    friend class Joint;
    friend class Physics;

    void CreateBody(PhysicsWorld& world);
    void DestroyBody();
    void ApplyMass();
    // A dynamic body's mass, placed and shaped by its shapes.
    void ScaleMass();
    // Puts the body where its Transform now is.
    void Teleport(const ParentFrame& frame);
    // Writes the body's pose to the Transform; `frame` is its parent's.
    void WritePose(const ParentFrame& frame);

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool freezeRotation_ = false;
    // Bits of constraints() other than rotation about z.
    RigidbodyConstraints otherConstraints_ = RigidbodyConstraints::None;
    CollisionDetectionMode collisionDetection_ = CollisionDetectionMode::Discrete;
    int collisionGroup_ = 0;

    // Physics state, owned by the PhysicsWorld.
    PhysicsWorld* world_ = nullptr;
    b2Body* body_ = nullptr;
    size_t index_ = 0;  // in the world's body list
    std::vector<Collider*> colliders_;
    PoseStamp stamp_;  // the Transform as last read or written
    glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};  // its world rotation then
    float worldZ_ = 0.0f;                               // and its world z
    bool wasAwake_ = true;
    bool massDirty_ = false;
    // MovePosition / MoveRotation for the next step.
    bool moving_ = false;
    bool movePosition_ = false;
    bool moveRotation_ = false;
    glm::vec2 moveTarget_{0.0f};
    float moveAngle_ = 0.0f;
    glm::vec2 savedVelocity_{0.0f};
    float savedAngularVelocity_ = 0.0f;
};

}  // namespace engine
