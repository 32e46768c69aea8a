#pragma once
#include <cstdint>
#include <functional>

#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenOptions.h"

namespace engine {

// One running tween inside the TweenSystem: its settings, its place in time
// and its callbacks. Game code holds a TweenHandle, never this.
//
// A tween's own timeline runs from 0 to Length(): first its delay, then its
// loops. Seek() puts it at any time of that timeline, the same way whether the
// system advances it or a sequence plays it: the first time past the delay it
// captures its start values (Begin) and runs OnStart, then at every seek it
// applies its value and runs OnUpdate, and on reaching the end it runs
// OnComplete. Callbacks may kill the tween or start others; it stops at once.
class TweenState {
public:
    explicit TweenState(Ease defaultEase = Ease::OutQuad) : ease(defaultEase) {}
    virtual ~TweenState() = default;
    TweenState(const TweenState&) = delete;
    TweenState& operator=(const TweenState&) = delete;

    // ---- settings
    double duration = 0.0;
    double delay = 0.0;
    int loops = 1;  // -1: forever
    LoopType loopType = LoopType::Restart;
    Ease ease;
    float timeScale = 1.0f;
    bool unscaled = false;
    bool relative = false;
    bool snapping = false;
    bool paused = false;
    ObjectRef target;  // set: the tween dies, silently, with this object
    std::function<void()> onStart, onUpdate, onComplete;

    // ---- state
    uint64_t serial = 0;
    uint32_t slot = 0;
    TweenState* parent = nullptr;  // the sequence that plays it
    double elapsed = 0.0;          // time played, delay included (top-level tweens)
    bool started = false;
    bool completed = false;
    bool killed = false;

    bool infinite() const { return loops < 0; }
    double Length() const;
    // False once the target was destroyed (or is being destroyed this frame).
    bool TargetAlive() const;
    void Seek(double time);
    // Straight to the end values and OnComplete (no OnUpdate); for Kill(true).
    void Complete();
    // Back to the start values without callbacks: a restarting sequence.
    virtual void Rewind();
    virtual void MarkKilled() { killed = true; }
    virtual void VisitChildren(const std::function<void(TweenState&)>&) {}

protected:
    // Captures the start values; false when the tween cannot run.
    virtual bool Begin() = 0;
    // Puts the tween at `local` seconds into loop `loop`.
    virtual void ApplyLoop(double local, int64_t loop);
    // The value at eased progress `eased` (exactly 0 at the start value, 1 at the end).
    virtual void Apply(double) {}
    // Runs a callback, logging what it throws.
    static void Fire(const std::function<void()>& callback);
    bool reversedLoop(int64_t loop) const { return loopType == LoopType::Yoyo && (loop % 2) != 0; }
    // Kills the tween, silently, when its target is gone; true if it is.
    bool TargetLost();

    int64_t loop_ = 0;

private:
    void StartIfDue();
    bool completing_ = false;
};

}  // namespace engine
