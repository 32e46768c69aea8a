#pragma once
#include <functional>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenOptions.h"

namespace engine {

// Starting tweens. Each call makes a tween on the current TweenSystem that
// starts playing with the next tween update (the default ease is OutQuad,
// Linear for shakes and sequences) and returns its handle; without a system
// it logs an error and returns an empty handle. Start values are taken when
// the tween starts, after its delay. A tween on an object dies, silently,
// with the object.
class Tween {
public:
    // World position; MoveLocal: local position.
    static TweenHandle Move(ObjectRef target, const glm::vec3& to, float duration);
    static TweenHandle MoveLocal(ObjectRef target, const glm::vec3& to, float duration);
    // To Euler angles in degrees (world rotation; RotateLocal: local rotation).
    static TweenHandle Rotate(ObjectRef target, const glm::vec3& euler, float duration,
                              RotateMode mode = RotateMode::Euler);
    static TweenHandle RotateLocal(ObjectRef target, const glm::vec3& euler, float duration,
                                   RotateMode mode = RotateMode::Euler);
    // Local scale.
    static TweenHandle Scale(ObjectRef target, const glm::vec3& to, float duration);
    static TweenHandle Scale(ObjectRef target, float to, float duration);
    // Along world points from where the object stands (see PathTween).
    static TweenHandle Path(ObjectRef target, std::vector<glm::vec3> points, float duration,
                            PathType type = PathType::CatmullRom, int resolution = 10,
                            PathOrient orient = PathOrient::None);
    // Shakes the local position, or the local rotation (strength in degrees); see ShakeTween.
    static TweenHandle ShakePosition(ObjectRef target, float duration, const glm::vec3& strength, int vibrato = 10,
                                     float randomness = 90.0f, bool fadeOut = true);
    static TweenHandle ShakeRotation(ObjectRef target, float duration, const glm::vec3& strength, int vibrato = 10,
                                     float randomness = 90.0f, bool fadeOut = true);
    // A position shake that moves nothing itself: each step's offset (within
    // `strength` on each axis, see ShakeTween) goes to the setter, which gets
    // exactly zero at the start and the end. Tie it to an object with SetTarget.
    static TweenHandle ShakeOffset(float duration, const glm::vec3& strength, std::function<void(const glm::vec3&)> setter,
                                   int vibrato = 10, float randomness = 90.0f, bool fadeOut = true);
    // A value from `from` to `to`, handed to the setter each step.
    static TweenHandle To(float from, float to, float duration, std::function<void(float)> setter);
    static TweenHandle To(const glm::vec2& from, const glm::vec2& to, float duration,
                          std::function<void(const glm::vec2&)> setter);
    static TweenHandle To(const glm::vec3& from, const glm::vec3& to, float duration,
                          std::function<void(const glm::vec3&)> setter);
    static TweenHandle To(const glm::vec4& from, const glm::vec4& to, float duration,
                          std::function<void(const glm::vec4&)> setter);
    static Sequence NewSequence();

    // Kills every tween on `target` (nested ones too); how many.
    static int Kill(ObjectRef target, bool complete = false);
    static bool IsTweening(ObjectRef target);
    static void KillAll(bool complete = false);
};

}  // namespace engine
