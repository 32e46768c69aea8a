/*
 * Maps progress to eased progress with one closed formula per curve. Evaluate settles both ends
 * first, so the formulas below it see t strictly between 0 and 1. In-out curves squeeze an in
 * curve into the first half and its mirrored out curve into the second, meeting at 0.5.
 */
#include "engine/tween/Easing.h"

#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr double kPi = std::numbers::pi;
// With this value InBack dips to about -0.1 near t = 0.42 before rising.
constexpr double kBack = 1.70158;
constexpr double kBackInOut = kBack * 1.525;

// Four parabolas of equal steepness, each shifted to its own lowest point. Since n equals d
// squared, the first reaches 1 at t = 1/d; the next bottoms at 0.75 and returns to 1 at 2/d, as
// 0.25 + 0.75.
double OutBounce(double t) {
    constexpr double n = 7.5625, d = 2.75;
    if (t < 1.0 / d) return n * t * t;
    if (t < 2.0 / d) {
        t -= 1.5 / d;
        return n * t * t + 0.75;
    }
    if (t < 2.5 / d) {
        t -= 2.25 / d;
        return n * t * t + 0.9375;
    }
    t -= 2.625 / d;
    return n * t * t + 0.984375;
}

}  // namespace

double Easing::Evaluate(Ease ease, double t) {
    // Some formulas miss the ends slightly: InElastic would give about -0.0005 at 0.
    if (t <= 0.0) return 0.0;
    if (t >= 1.0) return 1.0;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2.0 - t);
        case Ease::InOutQuad:
            return t < 0.5 ? 2.0 * t * t : 1.0 - 2.0 * (1.0 - t) * (1.0 - t);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            const double u = 1.0 - t;
            return 1.0 - u * u * u;
        }
        case Ease::InOutCubic: {
            if (t < 0.5) return 4.0 * t * t * t;
            const double u = 1.0 - t;
            return 1.0 - 4.0 * u * u * u;
        }
        case Ease::InSine:
            return 1.0 - std::cos(t * kPi / 2.0);
        case Ease::OutSine:
            return std::sin(t * kPi / 2.0);
        case Ease::InOutSine:
            return 0.5 * (1.0 - std::cos(kPi * t));
        case Ease::InBack:
            return t * t * ((kBack + 1.0) * t - kBack);
        case Ease::OutBack: {
            const double u = t - 1.0;
            return 1.0 + u * u * ((kBack + 1.0) * u + kBack);
        }
        case Ease::InOutBack: {
            if (t < 0.5) {
                const double u = 2.0 * t;
                return 0.5 * u * u * ((kBackInOut + 1.0) * u - kBackInOut);
            }
            // u runs from -1 to 0 here; at t = 0.5 the bracket is -1 + 2, giving 0.5 like the
            // first half.
            const double u = 2.0 * t - 2.0;
            return 0.5 * (u * u * ((kBackInOut + 1.0) * u + kBackInOut) + 2.0);
        }
        case Ease::InElastic:
            return -std::pow(2.0, 10.0 * t - 10.0) * std::sin((10.0 * t - 10.75) * (2.0 * kPi / 3.0));
        case Ease::OutElastic:
            return std::pow(2.0, -10.0 * t) * std::sin((10.0 * t - 0.75) * (2.0 * kPi / 3.0)) + 1.0;
        case Ease::InOutElastic: {
            const double c = 2.0 * kPi / 4.5;
            if (t < 0.5) return -0.5 * std::pow(2.0, 20.0 * t - 10.0) * std::sin((20.0 * t - 11.125) * c);
            return 0.5 * std::pow(2.0, -20.0 * t + 10.0) * std::sin((20.0 * t - 11.125) * c) + 1.0;
        }
        case Ease::InBounce:
            return 1.0 - OutBounce(1.0 - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            // At t = 0.25 this is 0.5 x (1 - OutBounce(0.5)) = 0.5 x (1 - 0.765625), about 0.117.
            return t < 0.5 ? 0.5 * (1.0 - OutBounce(1.0 - 2.0 * t)) : 0.5 * (1.0 + OutBounce(2.0 * t - 1.0));
    }
    return t;
}

}  // namespace engine
