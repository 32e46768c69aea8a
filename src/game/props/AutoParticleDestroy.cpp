#include "props/AutoParticleDestroy.h"

#include "engine/core/Runtime.h"
#include "engine/particles/ParticleSystem.h"

void AutoParticleDestroy::LateUpdate() {
    auto* system = gameObject().GetComponent<engine::ParticleSystem>();
    if (!system) {
        runtime().Destroy(&gameObject());
        return;
    }
    // Effects are started just after they are made: wait until this one has played.
    if (system->isPlaying()) {
        seenPlaying_ = true;
        return;
    }
    if (seenPlaying_) runtime().Destroy(&gameObject());
}
