#include "engine/spline/SplineComponents.h"

// GCC 12 at -O2 and above reports a false -Wrestrict inside std::string for
// the "[" + index + "]" of the list reader in Serial.h (GCC bug 105329),
// instantiated here for a spline's list of points.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ == 12
#pragma GCC diagnostic ignored "-Wrestrict"
#endif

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
