/*
 * Adds the two component types to the shared ComponentRegistry in one call, using their full class
 * definitions.
 */
#include "engine/spline/SplineComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/spline/Spline.h"
#include "engine/spline/TubeGenerator.h"

namespace engine {

void RegisterTweenSplineComponents() {
    auto& r = ComponentRegistry::Get();
    r.Register<Spline>();
    r.Register<TubeGenerator>();
}

}  // namespace engine
