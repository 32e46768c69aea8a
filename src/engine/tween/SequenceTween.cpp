/*
 * Keeps tweens and callbacks in a list sorted by start time and plays them by moving a cursor
 * along it. Entries go in through Place, while AppendInterval only stretches the duration.
 * TweenState::Seek works out the loop and calls ApplyLoop, which eases the time within that loop
 * and passes it to MoveTo. MoveTo compares it with the cursor's old place, seeks the tweens on the
 * way, and fires callbacks going forwards or re-arms them going backwards.
 */
#include "engine/tween/SequenceTween.h"

#include <algorithm>

#include "engine/tween/Easing.h"

namespace engine {
namespace {
constexpr double kSlack = 1e-9;
}

// The duration grows to the latest end so far, and Append starts there. Append 2 s, then Join 3 s:
// both start at 0, the duration is 3, and the next Append starts at 3.
void SequenceTween::Place(Entry entry) {
    const double at = std::max(0.0, entry.at);
    entry.at = at;
    const double end = at + (entry.tween ? entry.tween->Length() : 0.0);
    duration = std::max(duration, end);
    lastStart_ = at;
    // upper_bound lands after entries with the same time, so ties stay in the order added.
    auto it = std::upper_bound(entries_.begin(), entries_.end(), at, [](double t, const Entry& e) { return t < e.at; });
    entries_.insert(it, std::move(entry));
}

void SequenceTween::Append(std::unique_ptr<TweenState> tween) { Place({duration, std::move(tween), {}}); }

void SequenceTween::Join(std::unique_ptr<TweenState> tween) { Place({lastStart_, std::move(tween), {}}); }

void SequenceTween::Insert(double at, std::unique_ptr<TweenState> tween) { Place({at, std::move(tween), {}}); }

void SequenceTween::AppendInterval(double seconds) { duration += std::max(0.0, seconds); }

void SequenceTween::AppendCallback(std::function<void()> callback) {
    Place({duration, nullptr, std::move(callback)});
}

void SequenceTween::InsertCallback(double at, std::function<void()> callback) {
    Place({at, nullptr, std::move(callback)});
}

bool SequenceTween::Begin() {
    // Its tweens may have changed their own settings since they were placed.
    for (const Entry& p : entries_)
        if (p.tween) duration = std::max(duration, p.at + p.tween->Length());
    return true;
}

void SequenceTween::MoveTo(double time) {
    const double from = cursor_;
    cursor_ = time;
    if (time >= from) {
        for (size_t i = 0; i < entries_.size() && !killed; ++i) {
            Entry& p = entries_[i];
            // The list is sorted, so nothing later is due yet.
            if (p.at > time + kSlack) break;
            if (!p.tween) {
                if (!p.fired) {
                    p.fired = true;
                    Fire(p.callback);
                }
                continue;
            }
            TweenState& t = *p.tween;
            // Skips tweens that ended before the old cursor. One that ended since is still sought,
            // so that it reaches its end values: going from 0.9 to 1.3, a tween of length 1 at 0
            // gets Seek(1.3), which clamps to 1.
            if (t.killed || p.at + t.Length() < from - kSlack) continue;
            t.Seek(time - p.at);
        }
    } else {
        // Goes from last to first, so where two tweens drive the same value the earlier one writes
        // last.
        for (size_t i = entries_.size(); i-- > 0 && !killed;) {
            Entry& p = entries_[i];
            if (p.at > from + kSlack) continue;
            if (!p.tween) {
                if (p.at > time + kSlack) p.fired = false;
                continue;
            }
            TweenState& t = *p.tween;
            if (t.killed || p.at + t.Length() < time - kSlack) continue;
            t.Seek(std::max(0.0, time - p.at));
        }
    }
}

void SequenceTween::ApplyLoop(double local, int64_t loop) {
    double f = duration > 0.0 ? std::clamp(local / duration, 0.0, 1.0) : 1.0;
    const bool reversed = reversedLoop(loop);
    if (reversed) f = 1.0 - f;
    const double inner = duration * Easing::Evaluate(ease, f);
    if (loop != lastLoop_) {
        if (lastLoop_ >= 0) {
            // Finish the loop that ended, in the direction it played.
            MoveTo(reversedLoop(lastLoop_) ? 0.0 : duration);
            if (killed) return;
            // Only a restart rewinds, last entry first so that the earliest start values are
            // written last; a yoyo just turns the cursor round.
            if (loopType == LoopType::Restart) {
                for (size_t i = entries_.size(); i-- > 0;) {
                    if (entries_[i].tween) entries_[i].tween->Rewind();
                    entries_[i].fired = false;
                }
                cursor_ = 0.0;
            }
        }
        lastLoop_ = loop;
    }
    MoveTo(inner);
}

void SequenceTween::Rewind() {
    for (size_t i = entries_.size(); i-- > 0;) {
        if (entries_[i].tween) entries_[i].tween->Rewind();
        entries_[i].fired = false;
    }
    cursor_ = 0.0;
    // -1 means no loop has played yet, so the next ApplyLoop has none to finish.
    lastLoop_ = -1;
    completed = false;
    elapsed = 0.0;
}

void SequenceTween::MarkKilled() {
    killed = true;
    for (Entry& p : entries_)
        if (p.tween) p.tween->MarkKilled();
}

void SequenceTween::VisitChildren(const std::function<void(TweenState&)>& visit) {
    for (Entry& p : entries_)
        if (p.tween) visit(*p.tween);
}

}  // namespace engine
