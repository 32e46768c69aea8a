/*
 * Builds a tween of the fitting kind, gives it to the current TweenSystem and wraps the id that
 * comes back in a handle. The makers choose and fill the state object; Start does the shared part,
 * so the duration is set there and not by the constructors. From then on the caller reaches the
 * tween through its handle, while Kill, KillAll and IsTweening ask the system directly.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <memory>

#include "engine/core/Log.h"
#include "engine/tween/PathTween.h"
#include "engine/tween/RotateTween.h"
#include "engine/tween/SequenceTween.h"
#include "engine/tween/ShakeTween.h"
#include "engine/tween/TransformTween.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/ValueTween.h"

namespace engine {
namespace {

// Takes ownership either way: without a system the tween is destroyed on return, and the empty id
// gives a handle that finds nothing.
TweenId Start(std::unique_ptr<TweenState> tween, float duration) {
    TweenSystem* system = TweenSystem::Current();
    if (!system) {
        Log::Error("Tween: no TweenSystem is running; the tween is dropped");
        return {};
    }
    // A negative duration becomes 0, which puts a tween at its end as soon as its delay is over.
    tween->duration = std::max(0.0, static_cast<double>(duration));
    return system->Add(std::move(tween));
}

}  // namespace

TweenHandle Tween::Move(ObjectRef target, const glm::vec3& to, float duration) {
    return TweenHandle(
        Start(std::make_unique<TransformTween>(target, TransformTween::Property::Position, to), duration));
}

TweenHandle Tween::MoveLocal(ObjectRef target, const glm::vec3& to, float duration) {
    return TweenHandle(
        Start(std::make_unique<TransformTween>(target, TransformTween::Property::LocalPosition, to), duration));
}

// Differs from RotateLocal only in the last constructor argument: false for world rotation, true
// for local.
TweenHandle Tween::Rotate(ObjectRef target, const glm::vec3& euler, float duration, RotateMode mode) {
    return TweenHandle(Start(std::make_unique<RotateTween>(target, euler, mode, false), duration));
}

TweenHandle Tween::RotateLocal(ObjectRef target, const glm::vec3& euler, float duration, RotateMode mode) {
    return TweenHandle(Start(std::make_unique<RotateTween>(target, euler, mode, true), duration));
}

TweenHandle Tween::Scale(ObjectRef target, const glm::vec3& to, float duration) {
    return TweenHandle(
        Start(std::make_unique<TransformTween>(target, TransformTween::Property::LocalScale, to), duration));
}

// One factor for all three axes: 2 becomes (2, 2, 2).
TweenHandle Tween::Scale(ObjectRef target, float to, float duration) { return Scale(target, glm::vec3(to), duration); }

// The points come by value and are moved on, so the caller's own list stays as it was.
TweenHandle Tween::Path(ObjectRef target, std::vector<glm::vec3> points, float duration, PathType type,
                        int resolution, PathOrient orient) {
    return TweenHandle(
        Start(std::make_unique<PathTween>(target, std::move(points), type, resolution, orient), duration));
}

TweenHandle Tween::ShakePosition(ObjectRef target, float duration, const glm::vec3& strength, int vibrato,
                                 float randomness, bool fadeOut) {
    TweenSystem* system = TweenSystem::Current();
    // The seed is fixed when the shake is made, not when it starts. Without a system the 0 is
    // never used, since Start then drops the tween.
    const uint64_t seed = system ? system->NextSeed() : 0;
    return TweenHandle(Start(
        std::make_unique<ShakeTween>(target, false, strength, vibrato, randomness, fadeOut, seed), duration));
}

TweenHandle Tween::ShakeRotation(ObjectRef target, float duration, const glm::vec3& strength, int vibrato,
                                 float randomness, bool fadeOut) {
    TweenSystem* system = TweenSystem::Current();
    const uint64_t seed = system ? system->NextSeed() : 0;
    return TweenHandle(Start(
        std::make_unique<ShakeTween>(target, true, strength, vibrato, randomness, fadeOut, seed), duration));
}

// No target is set here, so no object's end stops the tween: what the setter captures must outlive
// it, unless SetTarget ties it to an object.
TweenHandle Tween::ShakeOffset(float duration, const glm::vec3& strength, std::function<void(const glm::vec3&)> setter,
                               int vibrato, float randomness, bool fadeOut) {
    TweenSystem* system = TweenSystem::Current();
    const uint64_t seed = system ? system->NextSeed() : 0;
    return TweenHandle(Start(
        std::make_unique<ShakeTween>(std::move(setter), strength, vibrato, randomness, fadeOut, seed), duration));
}

TweenHandle Tween::To(float from, float to, float duration, std::function<void(float)> setter) {
    ValueTween::Setter s;
    // An empty setter stays empty: wrapped in a lambda it would look callable and throw
    // std::bad_function_call when called.
    if (setter) s = [f = std::move(setter)](const glm::vec4& v) { f(v.x); };
    return TweenHandle(Start(std::make_unique<ValueTween>(glm::vec4(from, 0, 0, 0), glm::vec4(to, 0, 0, 0), s),
                             duration));
}

TweenHandle Tween::To(const glm::vec2& from, const glm::vec2& to, float duration,
                      std::function<void(const glm::vec2&)> setter) {
    ValueTween::Setter s;
    // The value travels as four components; the last two are 0 at both ends and are cut off before
    // the setter sees them.
    if (setter) s = [f = std::move(setter)](const glm::vec4& v) { f(glm::vec2(v)); };
    return TweenHandle(
        Start(std::make_unique<ValueTween>(glm::vec4(from, 0, 0), glm::vec4(to, 0, 0), s), duration));
}

TweenHandle Tween::To(const glm::vec3& from, const glm::vec3& to, float duration,
                      std::function<void(const glm::vec3&)> setter) {
    ValueTween::Setter s;
    if (setter) s = [f = std::move(setter)](const glm::vec4& v) { f(glm::vec3(v)); };
    return TweenHandle(Start(std::make_unique<ValueTween>(glm::vec4(from, 0), glm::vec4(to, 0), s), duration));
}

TweenHandle Tween::To(const glm::vec4& from, const glm::vec4& to, float duration,
                      std::function<void(const glm::vec4&)> setter) {
    return TweenHandle(Start(std::make_unique<ValueTween>(from, to, std::move(setter)), duration));
}

// Begins with length 0 and is in the system from the outset; its duration grows as entries are
// added.
Sequence Tween::NewSequence() { return Sequence(Start(std::make_unique<SequenceTween>(), 0.0f)); }

int Tween::Kill(ObjectRef target, bool complete) {
    TweenSystem* system = TweenSystem::Current();
    // Without a system no tween exists to be killed, so the count is 0.
    return system ? system->KillTarget(target.get(), complete) : 0;
}

bool Tween::IsTweening(ObjectRef target) {
    TweenSystem* system = TweenSystem::Current();
    return system && system->IsTweening(target.get());
}

void Tween::KillAll(bool complete) {
    if (TweenSystem* system = TweenSystem::Current()) system->KillAll(complete);
}

}  // namespace engine
