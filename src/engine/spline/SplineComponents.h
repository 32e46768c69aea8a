#pragma once

namespace engine {

// Registers the spline components by the names data files use: Spline and
// TubeGenerator.
void RegisterTweenSplineComponents();

}  // namespace engine
