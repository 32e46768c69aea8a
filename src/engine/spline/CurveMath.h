#pragma once
#include <array>

namespace engine {

// The cubic curve pieces shared by splines and tween paths, as weights of the
// four control values of one segment at parameter t in [0, 1]. Any value that
// blends linearly (a position, a size, a colour) is the weighted sum of its
// four controls; the derivative weights give d/dt of that sum.
class CurveMath {
public:
    using Weights = std::array<double, 4>;

    // Uniform cubic B-spline: runs near p1 and p2 (at t = 0: (p0 + 4 p1 + p2) / 6).
    static Weights BSpline(double t);
    static Weights BSplineDerivative(double t);
    // Uniform Catmull-Rom: passes p1 at t = 0 and p2 at t = 1.
    static Weights CatmullRom(double t);
    static Weights CatmullRomDerivative(double t);
    // Cubic Bezier: p0 and p3 are the ends, p1 and p2 the handles.
    static Weights Bezier(double t);
    static Weights BezierDerivative(double t);

    template <class V>
    static V Blend(const Weights& w, const V& a, const V& b, const V& c, const V& d) {
        using S = decltype(a.x);
        return a * static_cast<S>(w[0]) + b * static_cast<S>(w[1]) + c * static_cast<S>(w[2]) +
               d * static_cast<S>(w[3]);
    }
};

}  // namespace engine
