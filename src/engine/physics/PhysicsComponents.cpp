#include "engine/physics/PhysicsComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/DistanceJoint.h"
#include "engine/physics/EdgeCollider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PolygonCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SpringJoint.h"

namespace engine {

void RegisterPhysicsComponents() {
    auto& r = ComponentRegistry::Get();
    r.Register<Rigidbody>("Rigidbody");
    r.Register<BoxCollider>("BoxCollider");
    r.Register<CircleCollider>("CircleCollider");
    r.Register<CapsuleCollider>("CapsuleCollider");
    r.Register<PolygonCollider>("PolygonCollider");
    r.Register<EdgeCollider>("EdgeCollider");
    r.Register<HingeJoint>("HingeJoint");
    r.Register<SpringJoint>("SpringJoint");
    r.Register<DistanceJoint>("DistanceJoint");
}

}  // namespace engine
