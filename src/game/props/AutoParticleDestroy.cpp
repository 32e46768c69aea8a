/*
 * Watches a particle effect from frame to frame and removes its object when the delay or the
 * playing ends.
 */
#include "props/AutoParticleDestroy.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/particles/ParticleSystem.h"

void AutoParticleDestroy::Start() {
    _particleEffect = gameObject().GetComponent<engine::ParticleSystem>();
    if (DestroyDelay != 0.0f) _startTime = engine::Time::time();
}

void AutoParticleDestroy::Update() {
    // The comparison is strict: with a delay of 2 and a start at 10, time 12 is not yet enough.
    if (DestroyDelay != 0.0f && engine::Time::time() - _startTime > DestroyDelay) DestroyParticleEffect();
    const engine::ParticleSystem* effect = _particleEffect.get();
    if (!effect || !effect->isPlaying()) DestroyParticleEffect();
}

void AutoParticleDestroy::DestroyParticleEffect() {
    if (engine::GameObject* parent = gameObject().parent(); parent && DestroyParent) runtime().Destroy(parent);
    runtime().Destroy(&gameObject());
}
