#pragma once
#include <functional>

#include "engine/tween/TweenHandle.h"

namespace engine {

// A handle to a sequence (Tween::NewSequence): tweens and callbacks on one
// timeline, played as one tween. Build it before it starts: a tween goes in
// once, before it has started, and no longer runs on its own. A tween in it
// that loops forever plays once. The settings return the Sequence for chaining.
class Sequence : public TweenHandle {
public:
    Sequence() = default;
    explicit Sequence(TweenId id) : TweenHandle(id) {}

    // After everything so far.
    Sequence& Append(const TweenHandle& tween);
    // At the same time as the tween added last.
    Sequence& Join(const TweenHandle& tween);
    // At `seconds` from the sequence's start.
    Sequence& Insert(float seconds, const TweenHandle& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float seconds, std::function<void()> callback);
    float duration() const;

    Sequence& SetEase(Ease ease) { return Again(TweenHandle::SetEase(ease)); }
    Sequence& SetDelay(float seconds) { return Again(TweenHandle::SetDelay(seconds)); }
    Sequence& SetLoops(int count, LoopType type = LoopType::Restart) { return Again(TweenHandle::SetLoops(count, type)); }
    Sequence& SetTimeScale(float scale) { return Again(TweenHandle::SetTimeScale(scale)); }
    Sequence& SetUnscaledTime(bool unscaled = true) { return Again(TweenHandle::SetUnscaledTime(unscaled)); }
    Sequence& SetTarget(ObjectRef target) { return Again(TweenHandle::SetTarget(target)); }
    Sequence& OnStart(std::function<void()> f) { return Again(TweenHandle::OnStart(std::move(f))); }
    Sequence& OnUpdate(std::function<void()> f) { return Again(TweenHandle::OnUpdate(std::move(f))); }
    Sequence& OnComplete(std::function<void()> f) { return Again(TweenHandle::OnComplete(std::move(f))); }
    Sequence& Pause() { return Again(TweenHandle::Pause()); }
    Sequence& Play() { return Again(TweenHandle::Play()); }

private:
    Sequence& Again(TweenHandle&) { return *this; }
    enum class Place { End, WithLast, At };
    Sequence& Add(Place place, float seconds, const TweenHandle& tween);
};

}  // namespace engine
