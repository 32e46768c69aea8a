/*
 * Adds four component types to the shared registry in one call, which must come before anything
 * looks one of them up there by name.
 */
#include "engine/softbody/SoftIkComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ik/InteractionSystem.h"
#include "engine/ik/InteractionTarget.h"
#include "engine/softbody/SoftBody.h"
#include "engine/softbody/SoftBodyMeshDeformer.h"

namespace engine {

void RegisterSoftIkComponents() {
    auto& r = ComponentRegistry::Get();
    r.Register<SoftBody>();
    r.Register<SoftBodyMeshDeformer>();
    r.Register<InteractionSystem>();
    r.Register<InteractionTarget>();
}

}  // namespace engine
