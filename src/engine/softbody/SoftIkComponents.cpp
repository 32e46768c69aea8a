#include "engine/softbody/SoftIkComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ik/InteractionSystem.h"
#include "engine/ik/InteractionTarget.h"
#include "engine/softbody/SoftBody.h"
#include "engine/softbody/SoftBodyMeshDeformer.h"

namespace engine {

void RegisterSoftIkComponents() {
    auto& r = ComponentRegistry::Get();
    r.Register<SoftBody>("SoftBody");
    r.Register<SoftBodyMeshDeformer>("SoftBodyMeshDeformer");
    r.Register<InteractionSystem>("InteractionSystem");
    r.Register<InteractionTarget>("InteractionTarget");
}

}  // namespace engine
