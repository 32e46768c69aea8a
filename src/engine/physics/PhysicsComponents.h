#pragma once

namespace engine {

// Registers the physics components by the names data files use: Rigidbody,
// BoxCollider, CircleCollider, CapsuleCollider, PolygonCollider,
// EdgeCollider, HingeJoint, SpringJoint and DistanceJoint.
void RegisterPhysicsComponents();

}  // namespace engine
