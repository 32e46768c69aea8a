#include "engine/physics/PhysicsComponents.h"

// GCC 12 at -O2 and above reports a false -Wrestrict inside std::string for
// the "[" + index + "]" of the list reader in Serial.h (GCC bug 105329),
// instantiated here for the point lists of polygons and edges.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ == 12
#pragma GCC diagnostic ignored "-Wrestrict"
#endif

#include "engine/core/ComponentRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/EdgeCollider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PolygonCollider.h"
#include "engine/physics/Rigidbody.h"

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
}

}  // namespace engine
