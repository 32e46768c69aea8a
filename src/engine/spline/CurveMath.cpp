/*
 * Evaluates cubic weight polynomials at t, for the caller to combine with four controls. In each
 * curve the four weights sum to 1 and the derivative weights to 0, so moving all controls by one
 * offset moves the curve by it and leaves its tangent alone.
 */
#include "engine/spline/CurveMath.h"

namespace engine {

CurveMath::Weights CurveMath::BSpline(double t) {
    const double t2 = t * t, t3 = t2 * t, u = 1.0 - t;
    return {u * u * u / 6.0, (3.0 * t3 - 6.0 * t2 + 4.0) / 6.0, (-3.0 * t3 + 3.0 * t2 + 3.0 * t + 1.0) / 6.0,
            t3 / 6.0};
}

CurveMath::Weights CurveMath::BSplineDerivative(double t) {
    const double t2 = t * t, u = 1.0 - t;
    return {-u * u / 2.0, (3.0 * t2 - 4.0 * t) / 2.0, (-3.0 * t2 + 2.0 * t + 1.0) / 2.0, t2 / 2.0};
}

// The outer weights go negative between the ends (-0.0625 each at t = 0.5), so a blend can
// overshoot its controls.
CurveMath::Weights CurveMath::CatmullRom(double t) {
    const double t2 = t * t, t3 = t2 * t;
    return {(-t3 + 2.0 * t2 - t) / 2.0, (3.0 * t3 - 5.0 * t2 + 2.0) / 2.0, (-3.0 * t3 + 4.0 * t2 + t) / 2.0,
            (t3 - t2) / 2.0};
}

CurveMath::Weights CurveMath::CatmullRomDerivative(double t) {
    const double t2 = t * t;
    return {(-3.0 * t2 + 4.0 * t - 1.0) / 2.0, (9.0 * t2 - 10.0 * t) / 2.0, (-9.0 * t2 + 8.0 * t + 1.0) / 2.0,
            (3.0 * t2 - 2.0 * t) / 2.0};
}

CurveMath::Weights CurveMath::Bezier(double t) {
    const double u = 1.0 - t;
    return {u * u * u, 3.0 * t * u * u, 3.0 * t * t * u, t * t * t};
}

CurveMath::Weights CurveMath::BezierDerivative(double t) {
    const double u = 1.0 - t;
    return {-3.0 * u * u, 3.0 * u * u - 6.0 * t * u, 6.0 * t * u - 3.0 * t * t, 3.0 * t * t};
}

}  // namespace engine
