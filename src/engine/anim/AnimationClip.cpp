/*
 * Answers timing and lookup questions about a clip's curves, and checks them before use.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/DataError.h"

namespace engine {

float AnimationClip::duration() const {
    if (length > 0.0f) return length;
    float end = 0.0f;
    for (const auto& c : curves) end = std::max(end, c.endTime());
    return end;
}

// With a duration of 1, t = 2.3 gives 0.3 when looping and 1 when clamped. A loop at exactly t = 1
// is back at 0. The zero-duration exit also keeps fmod from dividing by zero.
float AnimationClip::LocalTime(float t) const {
    const float d = duration();
    if (t <= 0.0f || d <= 0.0f) return 0.0f;
    if (wrap == WrapMode::Clamp) return std::min(t, d);
    return std::fmod(t, d);
}

const AnimationCurve* AnimationClip::Find(std::string_view path, AnimatedProperty property) const {
    for (const auto& c : curves)
        if (c.property == property && c.path == path) return &c;
    return nullptr;
}

// The returned reference holds only until curves next grows.
AnimationCurve& AnimationClip::Add(std::string path, AnimatedProperty property, CurveInterpolation interpolation,
                                   std::vector<Keyframe> keys) {
    curves.push_back({std::move(path), property, interpolation, std::move(keys)});
    return curves.back();
}

std::string AnimationClip::Problem() const {
    if (name.empty()) return "a clip without a name";
    for (size_t i = 0; i < curves.size(); ++i)
        if (auto p = curves[i].Problem(); !p.empty()) return "curves[" + std::to_string(i) + "]: " + p;
    return {};
}

void AnimationClip::Validate(const std::string& file) const {
    if (auto p = Problem(); !p.empty()) throw DataError(file, "", p);
}

}  // namespace engine
