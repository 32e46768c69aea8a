#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/System.h"
#include "engine/tween/TweenId.h"
#include "engine/tween/TweenRandom.h"

namespace engine {

class GameObject;
class TweenState;

// Runs every tween after Update, in creation order, in scaled game time (or
// unscaled, per tween). The app creates one and adds it to the runtime; the
// Tween front end finds it through Current(). A finished or killed tween is
// gone at once for its handles; its memory goes when no callback is running.
// Tweens started by callbacks during the update begin with the next frame.
// When the runtime it serves is destroyed, all its tweens go, silently.
class TweenSystem : public System {
public:
    TweenSystem();
    ~TweenSystem() override;
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    static TweenSystem* Current();

    void AfterUpdate() override;
    void OnRuntimeDestroyed() override;

    // Shakes take their seeds from this source, in the order they are made.
    void SetRandomSeed(uint64_t seed) { seeds_ = TweenRandom(seed); }
    uint64_t NextSeed() { return seeds_.Next(); }

    // Live top-level tweens and sequences.
    size_t tweenCount() const;
    void KillAll(bool complete = false);
    // Kills every tween (nested ones too) whose target is `target`; how many.
    int KillTarget(const GameObject* target, bool complete);
    bool IsTweening(const GameObject* target) const;

    // ---- for the front end and the handles
    TweenId Add(std::unique_ptr<TweenState> tween);
    // The live tween behind an id, or null.
    TweenState* Find(TweenId id) const;
    void Kill(TweenState& tween, bool complete);
    // Takes a top-level tween out of the update list, for a sequence to own.
    std::unique_ptr<TweenState> Detach(TweenState& tween);

private:
    struct Slot {
        TweenState* tween = nullptr;
        uint64_t serial = 0;
    };
    void Register(TweenState& tween);
    void Release(TweenState& tween);
    void Compact();

    std::vector<std::unique_ptr<TweenState>> tweens_;  // top level, creation order; null once detached
    std::vector<Slot> slots_;
    std::vector<uint32_t> freeSlots_;
    int busy_ = 0;  // callbacks may be running: free nothing
    TweenRandom seeds_;
};

}  // namespace engine
