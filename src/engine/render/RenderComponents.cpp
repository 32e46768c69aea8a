/*
 * Registers the render component types with the registry that ComponentRegistry::Get() returns;
 * each call passes only the type, so a further component needs its own line here.
 */
#include "engine/render/RenderComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TrailRenderer.h"

namespace engine {

void RegisterRenderComponents() {
    auto& r = ComponentRegistry::Get();
    r.Register<Camera>();
    r.Register<MeshRenderer>();
    r.Register<LineRenderer>();
    r.Register<TrailRenderer>();
    r.Register<Light>();
}

}  // namespace engine
