/*
 * Flies the flash along a finished swipe and tells the rest of the game which things it has
 * reached on the way. HandleFlash readies the trail and contact sphere, then starts a tween whose
 * update callback runs OnFlightStep and whose end runs OnFlightComplete. Each flight owns a copy
 * of its line and a shared list of raised handles, so a later flight cannot change what an earlier
 * one works from. The contact callbacks meet in SprayOn, which does nothing unless a flight has
 * set m_IsEnabled.
 */
#include "slicing/SliceFlash.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/tween/Tween.h"
#include "framework/EventManager.h"
#include "presentation/ParticleManager.h"

using Velmo::Settings::Events;
using Velmo::Tech::EventManager;

void SliceFlash::Start() {
    trail_ = gameObject().GetComponent<engine::TrailRenderer>();
    mesh_ = gameObject().GetComponent<engine::MeshRenderer>();
    sphere_ = gameObject().GetComponent<engine::Collider>();
    if (engine::MeshRenderer* mesh = mesh_.get()) mesh->SetEnabled(false);
    if (engine::Collider* sphere = sphere_.get()) sphere->SetEnabled(false);
}

void SliceFlash::Peep(const glm::vec3& startPos, const glm::vec3& endPos) {
    engine::GameObject* knife = m_Knife.get();
    if (knife) knife->SetActive(true);
    transform().SetPosition(startPos);
    if (!knife) return;
    // Read after the flash has moved: a knife parented under it has moved along, and must be aimed
    // from its new place.
    const glm::vec3 from = knife->transform().position();
    const glm::vec3 forward = endPos - from;
    const glm::vec3 up(0.0f, 0.0f, 1.0f);
    // Looking straight along the up axis, or at its own place, has no turn.
    if (glm::length(glm::cross(forward, up)) < 1e-6f) return;
    knife->transform().SetRotation(glm::quatLookAtLH(glm::normalize(forward), up));
}

void SliceFlash::HandleFlash(SliceBoard::SliceInfo& sliceInfo) {
    if (engine::Collider* sphere = sphere_.get()) sphere->SetEnabled(true);
    sliceInfo.LineStartPosition.z = 0.0f;
    sliceInfo.LineEndPosition.z = 0.0f;
    // A fresh list, not a cleared one: an earlier flight may still hold the old list and needs it
    // to avoid raising things twice.
    m_HandledSliceables = std::make_shared<Handled>();
    transform().SetPosition(sliceInfo.LineStartPosition);
    if (engine::TrailRenderer* trail = trail_.get()) {
        // Cleared after the jump to the new start, so that no streak is drawn from the flash's
        // previous place.
        trail->Clear();
        trail->SetEnabled(true);
    }
    m_IsEnabled = true;

    // The flight keeps its own copy of the line and of what it has raised, and
    // flies from its own line's start even while an earlier flight is still
    // moving the flash.
    auto flight = std::make_shared<SliceBoard::SliceInfo>(sliceInfo);
    std::shared_ptr<Handled> handled = m_HandledSliceables;
    // The callbacks look the flash up through this reference each time, so a tween that outlives
    // it does nothing.
    engine::Ref<SliceFlash> self(this);
    engine::Tween::To(sliceInfo.LineStartPosition, sliceInfo.LineEndPosition, FLIGHT_TIME,
                      [self](const glm::vec3& at) {
                          if (SliceFlash* f = self.get()) f->transform().SetPosition(at);
                      })
        .SetTarget(engine::ObjectRef(&gameObject()))
        .OnUpdate([self, flight, handled] {
            if (SliceFlash* f = self.get()) f->OnFlightStep(*flight, *handled);
        })
        .OnComplete([self] {
            if (SliceFlash* f = self.get()) f->OnFlightComplete();
        });
}

void SliceFlash::OnFlightStep(const SliceBoard::SliceInfo& flight, Handled& handled) {
    for (const SliceBoard::SliceableInfo& entry : flight.SliceableInfos) {
        engine::GameObject* sliceable = entry.Sliceable.get();
        if (!sliceable) continue;  // gone since the swipe (an earlier cut of this step, say)
        const engine::HandleId id = sliceable->handle();
        if (std::find(handled.begin(), handled.end(), id) != handled.end()) continue;
        // Read the flash's place for every entry: a handler may have moved it.
        if (glm::distance(transform().position(), entry.HitPoint) >= REACH) continue;
        // Recorded before the event goes out. The detail lives on this stack frame, so a handler
        // that needs it later must copy it.
        handled.push_back(id);
        SliceBoard::SliceDetail detail{flight.LineStartPosition, flight.LineEndPosition, entry};
        EventManager::TriggerEvent(Events::OnSliceableReached, &detail);
    }
}

void SliceFlash::OnFlightComplete() {
    m_IsEnabled = false;
    if (engine::TrailRenderer* trail = trail_.get()) trail->SetEnabled(false);
    if (engine::MeshRenderer* mesh = mesh_.get()) mesh->SetEnabled(false);
    if (engine::GameObject* knife = m_Knife.get()) knife->SetActive(false);
    if (engine::Collider* sphere = sphere_.get()) sphere->SetEnabled(false);
}

void SliceFlash::OnCollisionStay(const engine::Collision& collision) {
    if (collision.gameObject) SprayOn(*collision.gameObject);
}

void SliceFlash::OnTriggerStay(engine::Collider& other) { SprayOn(other.gameObject()); }

void SliceFlash::SprayOn(const engine::GameObject& other) {
    // The flag is shared by all contacts, so touching several props at once still gives one spray
    // per PARTICLE_INTERVAL, at most about 20 a second.
    if (!m_IsEnabled || !m_CanPlayparticle || other.layer() != SLICEABLE_LAYER) return;
    m_CanPlayparticle = false;
    ParticleManager::Instance()->PlayParticle(Particles::Slice, transform().position());
    StartCoroutine(CanPlayParticleAfter(PARTICLE_INTERVAL));
}

engine::Routine SliceFlash::CanPlayParticleAfter(float time) {
    co_await engine::WaitForSeconds{time};
    m_CanPlayparticle = true;
}
