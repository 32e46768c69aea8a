#pragma once
#include <functional>

#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenId.h"
#include "engine/tween/TweenOptions.h"

namespace engine {

class TweenState;

// What the Tween front end hands back: a reference to a running tween with
// chainable settings. Empty once the tween finished or was killed; then every
// call does nothing. Set the options before the tween starts (its delay ends)
// and before it goes into a sequence; a sequence plays the tweens in it
// itself, so their Pause, Play and time settings do not apply there.
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(TweenId id) : id_(id) {}

    TweenId id() const { return id_; }
    // Not finished and not killed.
    bool IsActive() const;
    // Active and not paused.
    bool IsPlaying() const;

    TweenHandle& SetEase(Ease ease);
    TweenHandle& SetDelay(float seconds);
    // count -1: forever.
    TweenHandle& SetLoops(int count, LoopType type = LoopType::Restart);
    TweenHandle& SetTimeScale(float scale);
    // Runs in real time, untouched by the game's time scale.
    TweenHandle& SetUnscaledTime(bool unscaled = true);
    // The target is an offset from the start value.
    TweenHandle& SetRelative(bool relative = true);
    // Values rounded to whole numbers.
    TweenHandle& SetSnapping(bool snapping = true);
    // Ties a value tween or a sequence to an object: it dies, silently, with it.
    TweenHandle& SetTarget(ObjectRef target);
    TweenHandle& OnStart(std::function<void()> callback);
    TweenHandle& OnUpdate(std::function<void()> callback);
    TweenHandle& OnComplete(std::function<void()> callback);
    TweenHandle& Pause();
    TweenHandle& Play();
    // With complete: straight to the end values and OnComplete first.
    void Kill(bool complete = false);

protected:
    TweenState* State() const;
    TweenId id_;
};

}  // namespace engine
