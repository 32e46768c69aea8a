#pragma once

namespace engine {

// Registers the physics components by the names data files use: Rigidbody,
// BoxCollider, CircleCollider, CapsuleCollider, PolygonCollider,
// EdgeCollider and HingeJoint.
void RegisterPhysicsComponents();

}  // namespace engine
