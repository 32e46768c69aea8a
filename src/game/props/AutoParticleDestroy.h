#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class ParticleSystem;
}

// Removes a finished effect: its object (and, with DestroyParent, the parent)
// goes once its particles have played out, or after DestroyDelay seconds of
// game time when that is not 0, whichever comes first. An object without a
// particle effect has nothing to wait for.
class AutoParticleDestroy : public engine::Component {
public:
    bool DestroyParent = false;
    float DestroyDelay = 0.0f;

    // Takes the effect and, with a delay, the start of its lifetime.
    void Start() override;
    // The lifetime check, then the playing check.
    void Update() override;
    // Removes the effect now (at the end of the frame).
    virtual void DestroyParticleEffect();

    template <class F>
    static void Reflect(F& f) {
        f("DestroyParent", &AutoParticleDestroy::DestroyParent);
        f("DestroyDelay", &AutoParticleDestroy::DestroyDelay);
    }

protected:
    engine::Ref<engine::ParticleSystem> _particleEffect;
    double _startTime = 0.0;
};
