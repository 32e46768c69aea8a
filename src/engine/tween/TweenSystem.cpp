/*
 * Owns the running tweens and advances them once per frame, while handles reach them through a
 * table that pairs a slot index with a serial. Add enters a tween in both the owning list and the
 * table, and Find checks the pair before it gives out a pointer. A kill only marks the tween;
 * Compact later frees its slot and memory, and does so only when busy_ is zero. The methods that
 * run callbacks raise busy_ around them and call Compact after lowering it, so list positions stay
 * put through nested calls.
 */
#include "engine/tween/TweenSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenState.h"

namespace engine {
namespace {
TweenSystem* g_system = nullptr;
// Starts at 1 because an empty slot holds serial 0, so no registered tween can match an empty
// slot.
uint64_t g_nextSerial = 1;
}  // namespace

TweenSystem::TweenSystem() { g_system = this; }

TweenSystem::~TweenSystem() {
    if (Runtime* rt = Runtime::Current()) rt->RemoveSystem(this);
    if (g_system == this) g_system = nullptr;
}

TweenSystem* TweenSystem::Current() { return g_system; }

// Reuses the slot freed last, with a new serial. If slot 2 held serial 7 and is given out again
// with serial 8, an old id of slot 2 and serial 7 no longer matches in Find.
void TweenSystem::Register(TweenState& t) {
    uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    t.slot = slot;
    t.serial = g_nextSerial++;
    slots_[slot] = {&t, t.serial};
}

// Children give up their slots before the parent. The serial test makes a second release harmless:
// the cleared slot has serial 0, so its index cannot enter freeSlots_ twice.
void TweenSystem::Release(TweenState& t) {
    t.VisitChildren([this](TweenState& child) { Release(child); });
    if (t.slot < slots_.size() && slots_[t.slot].serial == t.serial) {
        slots_[t.slot] = {};
        freeSlots_.push_back(t.slot);
    }
}

TweenId TweenSystem::Add(std::unique_ptr<TweenState> tween) {
    Register(*tween);
    const TweenId id{tween->slot, tween->serial};
    tweens_.push_back(std::move(tween));
    return id;
}

TweenState* TweenSystem::Find(TweenId id) const {
    if (!id || id.slot >= slots_.size()) return nullptr;
    const Slot& s = slots_[id.slot];
    if (s.serial != id.serial || !s.tween || s.tween->killed || !s.tween->TargetAlive()) return nullptr;
    return s.tween;
}

std::unique_ptr<TweenState> TweenSystem::Detach(TweenState& tween) {
    // The slot table is left alone, so the tween's id still resolves under its new owner. A tween
    // that is not in the top-level list gives null.
    for (auto& owned : tweens_) {
        if (owned.get() == &tween) return std::move(owned);  // the empty entry goes at the next compaction
    }
    return nullptr;
}

// Completion runs before the mark, while busy_ keeps the tween's memory in place. Once the
// outermost call has compacted, a top-level tween is freed, so callers must not use the reference
// afterwards.
void TweenSystem::Kill(TweenState& t, bool complete) {
    if (t.killed) return;
    ++busy_;
    if (complete) t.Complete();
    t.MarkKilled();
    --busy_;
    Compact();
}

void TweenSystem::KillAll(bool complete) {
    ++busy_;
    // The tweens there are now; ones that completion callbacks start live on.
    const size_t n = tweens_.size();
    // Walks by index because a completion callback may add tweens and reallocate the list.
    for (size_t i = 0; i < n; ++i)
        if (TweenState* t = tweens_[i].get(); t && !t->killed) Kill(*t, complete);
    --busy_;
    Compact();
}

int TweenSystem::KillTarget(const GameObject* target, bool complete) {
    if (!target) return 0;
    int count = 0;
    ++busy_;
    std::vector<TweenState*> hits;
    std::function<void(TweenState&)> visit = [&](TweenState& t) {
        if (t.killed) return;
        if (t.target.id() && t.target.get() == target) hits.push_back(&t);
        t.VisitChildren(visit);
    };
    for (size_t i = 0; i < tweens_.size(); ++i)
        if (tweens_[i]) visit(*tweens_[i]);
    // Kills start only after the search is over, since callbacks may change the tweens being
    // visited. One that an earlier kill already took along is skipped and not counted.
    for (TweenState* t : hits) {
        if (t->killed) continue;
        Kill(*t, complete);
        ++count;
    }
    --busy_;
    Compact();
    return count;
}

// Looks through the slots rather than the top-level list, so registered tweens nested in a
// sequence are found too.
bool TweenSystem::IsTweening(const GameObject* target) const {
    if (!target) return false;
    for (const Slot& s : slots_)
        if (s.tween && !s.tween->killed && s.tween->target.id() && s.tween->target.get() == target) return true;
    return false;
}

size_t TweenSystem::tweenCount() const {
    size_t n = 0;
    for (const auto& t : tweens_)
        if (t && !t->killed) ++n;
    return n;
}

void TweenSystem::AfterUpdate() {
    const double scaled = Time::deltaTime();
    const double unscaled = Time::unscaledDeltaTime();
    ++busy_;
    const size_t n = tweens_.size();  // tweens started from callbacks wait for the next frame
    for (size_t i = 0; i < n; ++i) {
        TweenState* t = tweens_[i].get();
        if (!t || t->killed) continue;
        if (!t->TargetAlive()) {
            t->MarkKilled();
            continue;
        }
        if (t->paused) continue;
        // A frame of 0.02 s at a timeScale of 0.5 adds 0.01 s.
        t->elapsed += (t->unscaled ? unscaled : scaled) * static_cast<double>(t->timeScale);
        t->Seek(t->elapsed);
        if (t->completed && !t->infinite()) t->MarkKilled();
    }
    --busy_;
    Compact();
}

void TweenSystem::OnRuntimeDestroyed() {
    ++busy_;
    for (auto& t : tweens_)
        if (t) t->MarkKilled();
    --busy_;
    Compact();
}

void TweenSystem::Compact() {
    if (busy_ > 0) return;
    // Released first, freed after: a destructor of a callback may start a tween.
    std::vector<std::unique_ptr<TweenState>> dead;
    for (auto& t : tweens_) {
        if (t && t->killed) {
            Release(*t);
            dead.push_back(std::move(t));
        }
    }
    std::erase_if(tweens_, [](const std::unique_ptr<TweenState>& t) { return !t; });
    // Raised again so that a kill made by a destructor does not compact while dead is being
    // emptied; such a tween waits for the next Compact.
    ++busy_;
    dead.clear();
    --busy_;
}

}  // namespace engine
