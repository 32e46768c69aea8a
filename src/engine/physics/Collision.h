#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "engine/physics/ContactPoint.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

// A contact report as a component receives it after a physics step. The
// pointers name the OTHER party and are valid only during the call: keep a
// Ref or ObjectRef to hold on to them.
struct Collision {
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    Rigidbody* rigidbody = nullptr;  // the other collider's body; null for a static collider
    Collider* thisCollider = nullptr;  // which of the receiver's colliders is touching
    // Points of the step (empty on exit).
    std::vector<ContactPoint> contacts;
    // Total impulse of the step on the receiving party (normal and friction
    // parts, N s); zero on exit and for parties that did not push each other.
    glm::vec3 impulse{0.0f};
    // Velocity of the other party minus the receiver's (m/s): on enter, as it
    // was just before the impact.
    glm::vec3 relativeVelocity{0.0f};
};

}  // namespace engine
