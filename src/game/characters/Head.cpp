#include "characters/Head.h"

#include <glm/glm.hpp>

#include "characters/HeadlessBody.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collision.h"
#include "levels/GameController.h"

using Velmo::Settings::Events;
using Velmo::Tech::EventManager;

void Head::SetHeadlessBody(HeadlessBody* body) { m_HeadlessBody = body; }
HeadlessBody* Head::GetHeadlessBody() const { return m_HeadlessBody.get(); }

void Head::OnEnable() {
    gameStartToken_ = EventManager::StartListening(Events::OnGameStart, [this](const std::any& d) { OnGameStart(d); });
}

void Head::OnDisable() {
    EventManager::StopListening(Events::OnGameStart, gameStartToken_);
    gameStartToken_ = 0;
}

void Head::OnGameStart(const std::any&) {
    // A head without a soft body is not held, so it has nothing to release.
}

void Head::LateUpdate() {
    if (m_IsGameOver) return;
    const glm::vec3 p = transform().position();
    if (p.x > PLAY_AREA_MAX_X || p.x < PLAY_AREA_MIN_X || p.y > PLAY_AREA_MAX_Y || p.y < PLAY_AREA_MIN_Y) {
        m_IsGameOver = true;
        EventManager::TriggerEvent(Events::OnGameOver, false);
    }
}

void Head::OnCollisionEnter(const engine::Collision& collision) {
    engine::GameObject* other = collision.gameObject;
    if (!m_HasHitBarrier && other && other->CompareTag("Barrier")) {
        Die();
        return;
    }
    const float perSecond = glm::length(collision.impulse) / engine::Time::fixedDeltaTime();
    if (m_CanPlayImpactHaptik && perSecond > HARD_IMPACT) {
        m_CanPlayImpactHaptik = false;
        GameController::Instance()->PlayHaptic(HapticKind::LightImpact);
        StartCoroutine(ClearImpactVibrationFlagAfter(0.1f));
    }
}

void Head::Die() {
    m_HasHitBarrier = true;
    if (auto* eyes = m_DeadEyes.get()) eyes->SetActive(true);
    if (auto* eye = m_LeftEye.get()) eye->SetActive(false);
    if (auto* eye = m_RightEye.get()) eye->SetActive(false);
    GameController::Instance()->PlayHaptic(HapticKind::Failure);
    EventManager::TriggerEvent(Events::OnGameOver, false);
}

engine::Routine Head::ClearImpactVibrationFlagAfter(float time) {
    co_await engine::WaitForSeconds{time};
    m_CanPlayImpactHaptik = true;
}
