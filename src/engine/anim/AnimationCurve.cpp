/*
 * Samples a curve by finding the two keys around a time and blending them; the search needs the
 * time order that Problem checks.
 */
#include "engine/anim/AnimationCurve.h"

#include <algorithm>

namespace engine {

glm::vec3 AnimationCurve::Evaluate(float t) const {
    // Without keys the result is what leaves an additive pose unchanged: scale 1, otherwise 0.
    if (keys.empty()) return property == AnimatedProperty::Scale ? glm::vec3(1.0f) : glm::vec3(0.0f);
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // The first key after t.
    auto next = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Keyframe& k) { return v < k.time; });
    const Keyframe& b = *next;
    // The two early returns ensure that next is neither the first key nor the end.
    const Keyframe& a = *(next - 1);
    const float span = b.time - a.time;
    float u = span > 0.0f ? (t - a.time) / span : 1.0f;
    // Smoothstep: u = 0.25 becomes 0.0625 * 2.5 = 0.156, while 0.5 stays 0.5.
    if (interpolation == CurveInterpolation::Smooth) u = u * u * (3.0f - 2.0f * u);
    return glm::mix(a.value, b.value, u);
}

std::string AnimationCurve::Problem() const {
    if (keys.empty()) return "a curve without keys";
    for (size_t i = 1; i < keys.size(); ++i)
        if (keys[i].time < keys[i - 1].time) return "keys out of time order";
    return {};
}

}  // namespace engine
