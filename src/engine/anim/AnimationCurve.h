#pragma once
#include <array>
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/Keyframe.h"
#include "engine/core/EnumTraits.h"

namespace engine {

// What a curve drives on its object: local position, local rotation (Euler
// degrees, see EulerToQuat) or local scale.
enum class AnimatedProperty { Position, Rotation, Scale };
// Between two keys: a straight line, or an ease in and out (smoothstep).
enum class CurveInterpolation { Linear, Smooth };

template <>
struct EnumTraits<AnimatedProperty> {
    static constexpr std::array<std::string_view, 3> names{"Position", "Rotation", "Scale"};
};
template <>
struct EnumTraits<CurveInterpolation> {
    static constexpr std::array<std::string_view, 2> names{"Linear", "Smooth"};
};

// Keys of one property of one object of an animated hierarchy, found by its
// path from the animator's object ("" for that object itself, "Arms/Left").
// In data: {"path": "ArmLeft", "property": "Rotation", "interpolation":
// "Smooth", "keys": [{"time": 0, "value": [0, 0, 0]}, ...]}.
struct AnimationCurve {
    std::string path;
    AnimatedProperty property = AnimatedProperty::Position;
    CurveInterpolation interpolation = CurveInterpolation::Linear;
    std::vector<Keyframe> keys;  // in time order

    template <class F>
    static void Reflect(F& f) {
        f("path", &AnimationCurve::path);
        f("property", &AnimationCurve::property);
        f("interpolation", &AnimationCurve::interpolation);
        f("keys", &AnimationCurve::keys);
    }

    // The value at t seconds: the first key's before it, the last key's after.
    glm::vec3 Evaluate(float t) const;
    float endTime() const { return keys.empty() ? 0.0f : keys.back().time; }
    // Empty when usable, else what is wrong.
    std::string Problem() const;
};

}  // namespace engine
