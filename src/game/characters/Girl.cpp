/*
 * Takes the girl from rolling to her closing pose through animator triggers and two flags. Until a
 * flag is set, FixedUpdate chooses between rolling and rest by speed. Entering a NoWinZone ends
 * that, and contact with a Platform then holds her still and starts a turn, whose end freezes her
 * rotation and emits onGirlWhat. ReachedGoal sets the other flag, which stops both the rolling
 * choice and the platform handling.
 */
#include "characters/Girl.h"

#include <glm/glm.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tween.h"

engine::Animator* Girl::animation() const { return m_Animation.get(); }
engine::Rigidbody* Girl::body() const { return m_Body.get(); }

void Girl::Awake() {
    // Her figure is her own object or, more often, a model under it.
    m_Animation = gameObject().GetComponentInChildren<engine::Animator>(true);
    m_Body = gameObject().GetComponent<engine::Rigidbody>();
}

void Girl::FixedUpdate() {
    if (m_HasReachedBoy || m_HasReadcedNoWinZone) return;
    engine::Animator* anim = m_Animation.get();
    engine::Rigidbody* rb = m_Body.get();
    if (!anim || !rb) return;
    const bool rolling = glm::length(rb->velocity()) > ROLL_SPEED;
    const char* wanted = rolling ? "Roll" : "Reset";
    // A trigger that is still pending needs no second request.
    if (anim->IsTriggerSet(wanted)) return;
    // The opposite trigger is cleared first, so that a stale request cannot play after the new
    // one.
    anim->ResetTrigger(rolling ? "Reset" : "Roll");
    anim->SetTrigger(wanted);
}

void Girl::OnTriggerEnter(engine::Collider& other) {
    if (!m_HasReadcedNoWinZone && other.gameObject().CompareTag("NoWinZone")) m_HasReadcedNoWinZone = true;
}

void Girl::OnCollisionStay(const engine::Collision& collision) {
    if (!m_HasReadcedNoWinZone || m_HasReachedBoy) return;
    if (!collision.gameObject || !collision.gameObject->CompareTag("Platform")) return;
    engine::Rigidbody* rb = m_Body.get();
    // Frozen rotation marks the turn as done, so later contacts change nothing.
    if (!rb || rb->freezeRotation()) return;
    // Held still on the platform while she turns; the first finished turn freezes her.
    rb->SetVelocity(glm::vec3(0.0f));
    rb->SetAngularVelocity(0.0f);
    // Contact is reported again while it lasts, so a turn is started only when none is running.
    if (!turn_.IsActive())
        turn_ = engine::Tween::Rotate(gameObject().ref(), TURN_ANGLES, TURN_TIME).OnComplete([this] { OnTurned(); });
    if (engine::Animator* anim = m_Animation.get()) anim->SetTrigger("What");
}

void Girl::OnTurned() {
    engine::Rigidbody* rb = m_Body.get();
    // Checked again here so that the signal is not sent when rotation was already frozen by the
    // time the turn ended.
    if (!rb || rb->freezeRotation()) return;
    rb->SetFreezeRotation(true);
    onGirlWhat.Emit();
}

void Girl::ReachedGoal() {
    m_HasReachedBoy = true;
    if (engine::Animator* anim = m_Animation.get()) anim->SetTrigger("Goal");
}
