/*
 * Adds the concrete physics component types to the shared ComponentRegistry, one Register call per
 * type. Joint itself has a pure virtual Create and can't be instantiated, so HingeJoint is
 * registered and its base is not. A new kind of physics component needs a line here too.
 */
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
    r.Register<Rigidbody>();
    r.Register<BoxCollider>();
    r.Register<CircleCollider>();
    r.Register<CapsuleCollider>();
    r.Register<PolygonCollider>();
    r.Register<EdgeCollider>();
    r.Register<HingeJoint>();
    r.Register<SpringJoint>();
    r.Register<DistanceJoint>();
}

}  // namespace engine
