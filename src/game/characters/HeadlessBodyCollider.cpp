/*
 * Reports a rock's hit on one part of the body to the HeadlessBody above it, and plays the dust,
 * the sound and the shake. The body is looked up once in Start.
 */
#include "characters/HeadlessBodyCollider.h"

#include "characters/HeadlessBody.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collision.h"
#include "presentation/CameraShaker.h"
#include "presentation/ParticleManager.h"
#include "presentation/SoundManager.h"

void HeadlessBodyCollider::Start() { m_HeadlessBody = gameObject().GetComponentInParent<HeadlessBody>(); }

void HeadlessBodyCollider::OnCollisionEnter(const engine::Collision& collision) {
    // The flag belongs to this part alone: another part can still play its own effects, while the
    // body's Die ignores a second call.
    if (m_HandledDead || !collision.gameObject || !collision.gameObject->CompareTag("Rock")) return;
    m_HandledDead = true;
    if (HeadlessBody* body = m_HeadlessBody.get()) body->Die();
    // A collision without contact points puts the dust at this part's own position.
    const glm::vec3 at = collision.contacts.empty() ? transform().position() : collision.contacts.front().point;
    ParticleManager::Instance()->PlayParticle(Particles::RockImpact, at);
    SoundManager::Instance()->PlayAudio(Sounds::RockHitSound, false);
    CameraShaker::ShakeForImpact();
}
