#pragma once

namespace engine {

// Registers the render components by the names data files use: Camera,
// MeshRenderer, LineRenderer, TrailRenderer and Light.
void RegisterRenderComponents();

}  // namespace engine
