#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/EnumTraits.h"

namespace engine {

// After its end a clip starts over (Loop) or holds its last pose (Clamp).
enum class WrapMode { Loop, Clamp };

template <>
struct EnumTraits<WrapMode> {
    static constexpr std::array<std::string_view, 2> names{"Loop", "Clamp"};
};

// Curves that move an object and its descendants over time. An additive clip
// moves them relative to the pose they had when the animator first touched
// them (positions are added, rotations applied on top, scales multiplied), so
// one clip suits any rig with the same names; otherwise the values are the
// local pose itself. As an asset (assets/animations/<name>.json) or inline:
// {"name": "Wave", "wrap": "Loop", "additive": true, "curves": [...]}.
struct AnimationClip {
    std::string name;
    WrapMode wrap = WrapMode::Clamp;
    bool additive = false;
    float length = 0.0f;  // seconds; 0: up to the last key of any curve
    std::vector<AnimationCurve> curves;

    template <class F>
    static void Reflect(F& f) {
        f("name", &AnimationClip::name);
        f("wrap", &AnimationClip::wrap);
        f("additive", &AnimationClip::additive);
        f("length", &AnimationClip::length);
        f("curves", &AnimationClip::curves);
    }

    float duration() const;
    // Time into the clip for a state that has been playing t seconds.
    float LocalTime(float t) const;
    // The first curve for that object and property, or null.
    const AnimationCurve* Find(std::string_view path, AnimatedProperty property) const;
    AnimationCurve& Add(std::string path, AnimatedProperty property, CurveInterpolation interpolation,
                        std::vector<Keyframe> keys);

    // Empty when usable, else what is wrong.
    std::string Problem() const;
    // Throws DataError for an unusable clip asset.
    void Validate(const std::string& file) const;
};

}  // namespace engine
