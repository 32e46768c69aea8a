/*
 * Starts and stops a particle effect on finger events and, independently of them, turns the object
 * towards a target each frame. The finger callbacks capture this object, so their subscriptions
 * are held from enable to disable.
 */
#include "drawing/LineGun.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/input/Finger.h"
#include "engine/input/Fingers.h"
#include "engine/particles/ParticleSystem.h"
#include "presentation/ParticleEffectManager.h"

namespace {
// Gives null when the reference holds no effect; Play and Stop are then called with that null.
engine::GameObject* EffectObject(const engine::Ref<engine::ParticleSystem>& effect) {
    engine::ParticleSystem* system = effect.get();
    return system ? &system->gameObject() : nullptr;
}
}  // namespace

void LineGun::OnEnable() {
    fingerDown_ = engine::Fingers::AddFingerDown([this](const engine::Finger& f) { OnFingerDown(f); });
    fingerUp_ = engine::Fingers::AddFingerUp([this](const engine::Finger& f) { OnFingerUp(f); });
}

void LineGun::OnDisable() {
    fingerDown_.Reset();
    fingerUp_.Reset();
}

void LineGun::OnFingerDown(const engine::Finger&) { ParticleEffectManager::Play(EffectObject(m_LineParticle)); }

void LineGun::OnFingerUp(const engine::Finger&) { ParticleEffectManager::Stop(EffectObject(m_LineParticle)); }

void LineGun::Update() {
    const engine::GameObject* target = m_LookAtTarget.get();
    if (!target || !target->activeInHierarchy()) return;
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    const glm::vec3 toTarget = target->transform().position() - transform().position();
    const float distance = glm::length(toTarget);
    // Must precede the division below, which at zero distance would give a direction that is not
    // finite.
    if (distance < 1e-5f) return;  // on the target: no way to face it
    const glm::vec3 forward = toTarget / distance;
    // Straight above or below: world up gives no roll to keep.
    if (glm::length(glm::cross(forward, up)) < 1e-5f) return;
    // The left-handed look rotation points local +z along forward and expects a unit vector, hence
    // the normalising above.
    transform().SetRotation(glm::quatLookAtLH(forward, up));
}
