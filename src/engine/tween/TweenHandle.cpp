/*
 * Forwards each setting to the tween state that the handle's id names. The handle keeps no
 * pointer: a call looks the id up again in the current TweenSystem, so it does nothing once the
 * tween is gone or when no system runs. The setters write plain fields that the tween reads later,
 * and return the handle for chaining.
 */
#include "engine/tween/TweenHandle.h"

#include <algorithm>

#include "engine/tween/TweenState.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

TweenState* TweenHandle::State() const {
    TweenSystem* system = TweenSystem::Current();
    return system ? system->Find(id_) : nullptr;
}

bool TweenHandle::IsActive() const { return State() != nullptr; }

bool TweenHandle::IsPlaying() const {
    const TweenState* t = State();
    return t && !t->paused;
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
    // ApplyLoop reads the ease at each step, so a change in mid-run can make the value jump.
    if (TweenState* t = State()) t->ease = ease;
    return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    if (TweenState* t = State()) t->delay = std::max(0.0, static_cast<double>(seconds));
    return *this;
}

TweenHandle& TweenHandle::SetLoops(int count, LoopType type) {
    if (TweenState* t = State()) {
        // Any negative count means forever, and there is at least one loop: -5 gives -1, 0 gives
        // 1, 3 gives 3.
        t->loops = count < 0 ? -1 : std::max(1, count);
        t->loopType = type;
    }
    return *this;
}

TweenHandle& TweenHandle::SetTimeScale(float scale) {
    if (TweenState* t = State()) t->timeScale = std::max(0.0f, scale);
    return *this;
}

TweenHandle& TweenHandle::SetUnscaledTime(bool unscaled) {
    if (TweenState* t = State()) t->unscaled = unscaled;
    return *this;
}

TweenHandle& TweenHandle::SetRelative(bool relative) {
    // A transform tween reads this once, in Begin, so a later change does nothing to it.
    if (TweenState* t = State()) t->relative = relative;
    return *this;
}

TweenHandle& TweenHandle::SetSnapping(bool snapping) {
    if (TweenState* t = State()) t->snapping = snapping;
    return *this;
}

TweenHandle& TweenHandle::SetTarget(ObjectRef target) {
    // Transform tweens move whatever this names, so for them it also changes which object is
    // moved.
    if (TweenState* t = State()) t->target = target;
    return *this;
}

TweenHandle& TweenHandle::OnStart(std::function<void()> callback) {
    if (TweenState* t = State()) t->onStart = std::move(callback);
    return *this;
}

TweenHandle& TweenHandle::OnUpdate(std::function<void()> callback) {
    if (TweenState* t = State()) t->onUpdate = std::move(callback);
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
    if (TweenState* t = State()) t->onComplete = std::move(callback);
    return *this;
}

TweenHandle& TweenHandle::Pause() {
    if (TweenState* t = State()) t->paused = true;
    return *this;
}

TweenHandle& TweenHandle::Play() {
    if (TweenState* t = State()) t->paused = false;
    return *this;
}

void TweenHandle::Kill(bool complete) {
    TweenSystem* system = TweenSystem::Current();
    // Looks up the system itself instead of using State, because it needs both the tween and the
    // system that kills it.
    if (TweenState* t = system ? system->Find(id_) : nullptr) system->Kill(*t, complete);
}

}  // namespace engine
