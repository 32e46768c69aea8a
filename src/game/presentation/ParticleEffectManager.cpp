/*
 * Drives particle effects handed over as objects. Every start, including that of a fresh copy,
 * goes through the same null-tolerant lookup of the particle system.
 */
#include "presentation/ParticleEffectManager.h"

#include "engine/core/GameObject.h"
#include "engine/particles/ParticleSystem.h"

namespace {
engine::ParticleSystem* EffectOf(engine::GameObject* object) {
    return object ? object->GetComponent<engine::ParticleSystem>() : nullptr;
}
}  // namespace

void ParticleEffectManager::Play(engine::GameObject* particleObject) {
    if (engine::ParticleSystem* effect = EffectOf(particleObject)) effect->Play();
}

void ParticleEffectManager::Stop(engine::GameObject* particleObject) {
    if (engine::ParticleSystem* effect = EffectOf(particleObject)) effect->Stop();
}

void ParticleEffectManager::InstantiateAndPlayOnce(const engine::TemplateRef& particleObject, const glm::vec3& position,
                                                   const glm::vec3& delta) {
    if (playedOnce) return;
    // Set before the template is checked, so a call with a null template uses up the single play,
    // and a later call with a real one does nothing.
    playedOnce = true;
    if (!particleObject) return;
    engine::GameObject* copy = particleObject->Instantiate(runtime());
    copy->transform().SetPosition(position + delta);
    Play(copy);
}
