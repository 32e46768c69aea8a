#include "engine/render/RenderComponents.h"

// GCC 12 at -O2 and above reports a false -Wrestrict inside std::string for
// the "[" + index + "]" of the list reader in Serial.h (GCC bug 105329),
// instantiated here for the position and outline lists.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ == 12
#pragma GCC diagnostic ignored "-Wrestrict"
#endif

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
