/*
 * Turns a time on a tween's own timeline into a loop, a place within it and the callbacks that are
 * due. Seek takes off the delay, calls Begin the first time, and passes the rest to ApplyLoop,
 * which eases it for Apply. Complete jumps to the end and Rewind back to the start. Callbacks and
 * setters may kill the tween, so killed is checked again after such calls.
 */
#include "engine/tween/TweenState.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Easing.h"

namespace engine {
namespace {
// Frame times add up in floating point: an end this close counts as reached.
constexpr double kEndSlack = 1e-6;
}  // namespace

// The delay counts once, not per loop: delay 1, duration 2 and 3 loops make 7.
double TweenState::Length() const {
    if (infinite()) return std::numeric_limits<double>::infinity();
    return delay + duration * loops;
}

bool TweenState::TargetAlive() const {
    // A tween that was never tied to an object cannot lose one.
    if (!target.id()) return true;
    const GameObject* o = target.get();
    return o && !o->IsDestroyed();
}

bool TweenState::TargetLost() {
    if (TargetAlive()) return false;
    MarkKilled();
    return true;
}

void TweenState::Fire(const std::function<void()>& callback) {
    if (!callback) return;
    // A copy: the callback may replace itself through its handle while it runs.
    const std::function<void()> call = callback;
    try {
        call();
    } catch (const std::exception& e) {
        Log::Error(std::string("tween callback: ") + e.what());
    } catch (...) {
        Log::Error("tween callback: unknown error");
    }
}

void TweenState::Seek(double time) {
    if (killed || TargetLost()) return;
    time = std::clamp(time, 0.0, Length());
    const double played = time - delay;
    if (played < 0.0) {
        // Back inside the delay (a sequence playing backwards): the start values.
        if (started) ApplyLoop(0.0, 0);
        completed = false;
        return;
    }
    if (!started) {
        started = true;
        // Runs once, after the delay. On failure the tween dies without onStart or any other
        // callback.
        if (!Begin()) {
            MarkKilled();
            return;
        }
        Fire(onStart);
        if (killed) return;
    }
    const double total = infinite() ? std::numeric_limits<double>::infinity() : duration * loops;
    const bool atEnd = played >= total - kEndSlack;
    int64_t loop;
    double local;
    if (atEnd) {
        loop = loops - 1;
        local = duration;
    } else if (duration <= 0.0) {
        // Only an endless tween of zero duration gets here; it must not reach the division below.
        loop = 0;
        local = 0.0;
    } else {
        // With duration 2, played 5 is loop 2 at local 1.
        loop = static_cast<int64_t>(std::floor(played / duration));
        local = played - static_cast<double>(loop) * duration;
        // Just short of a loop's end counts as its end.
        if (local >= duration - kEndSlack) local = duration;
    }
    loop_ = loop;
    ApplyLoop(local, loop);
    if (killed || TargetLost()) return;
    Fire(onUpdate);
    if (killed) return;
    // Fires once per arrival; seeking back before the end clears the flag, so a later arrival
    // fires again.
    if (atEnd && !completed) {
        completed = true;
        Fire(onComplete);
    } else if (!atEnd) {
        completed = false;
    }
}

void TweenState::Complete() {
    // completing_ stops a callback fired below from completing the same tween again.
    if (killed || completed || completing_ || TargetLost()) return;
    completing_ = true;
    if (!started) {
        started = true;
        if (!Begin()) {
            completing_ = false;
            MarkKilled();
            return;
        }
        Fire(onStart);
    }
    if (!killed) {
        // An endless tween finishes the loop it is in, others their last: a yoyo of 2 loops ends
        // at its start value, because loop 1 runs backwards.
        loop_ = infinite() ? loop_ : loops - 1;
        ApplyLoop(duration, loop_);
    }
    if (!killed && !TargetLost()) {
        completed = true;
        Fire(onComplete);
    }
    completing_ = false;
}

void TweenState::Rewind() {
    // started stays set, so replaying uses the start values taken the first time. Before the start
    // there are none to put back.
    if (started && !killed) ApplyLoop(0.0, 0);
    completed = false;
    elapsed = 0.0;
}

void TweenState::ApplyLoop(double local, int64_t loop) {
    // A zero duration counts as fully played, which also avoids dividing by it.
    double f = duration > 0.0 ? std::clamp(local / duration, 0.0, 1.0) : 1.0;
    if (reversedLoop(loop)) f = 1.0 - f;
    Apply(Easing::Evaluate(ease, f));
}

}  // namespace engine
