#pragma once

namespace engine {

// Registers the soft body and hand interaction components by the names data
// files use: SoftBody, SoftBodyMeshDeformer, InteractionSystem and
// InteractionTarget.
void RegisterSoftIkComponents();

}  // namespace engine
