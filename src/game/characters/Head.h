#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "framework/EventManager.h"

class HeadlessBody;

// The rolling head the player brings home. It dies on a "Barrier", is lost
// when it leaves the play area, and gives feedback on hard impacts.
class Head : public engine::Component {
public:
    using OnHeadBeingPickedUp = std::function<void()>;

    // The play area, in world units; a head strictly outside it is lost.
    static constexpr float PLAY_AREA_MIN_X = -35.0f;
    static constexpr float PLAY_AREA_MAX_X = 35.0f;
    static constexpr float PLAY_AREA_MIN_Y = -20.0f;
    static constexpr float PLAY_AREA_MAX_Y = 100.0f;
    // Impulse per second of physics step above which a contact is a hard impact.
    static constexpr float HARD_IMPACT = 50.0f;

    engine::ObjectRef m_DeadEyes;
    engine::ObjectRef m_LeftEye;
    engine::ObjectRef m_RightEye;
    std::vector<OnHeadBeingPickedUp> onHeadBeingPickedUp;

    void SetHeadlessBody(HeadlessBody* body);
    HeadlessBody* GetHeadlessBody() const;
    bool HasReadcedNoWinZone() const { return m_HasReadcedNoWinZone; }
    bool HasHitBarrier() const { return m_HasHitBarrier; }
    bool IsGameOver() const { return m_IsGameOver; }

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnGameStart(const std::any& data);

    template <class F>
    static void Reflect(F& f) {
        f("m_DeadEyes", &Head::m_DeadEyes);
        f("m_LeftEye", &Head::m_LeftEye);
        f("m_RightEye", &Head::m_RightEye);
    }

private:
    void Die();
    engine::Routine ClearImpactVibrationFlagAfter(float time);

    bool m_HasReadcedNoWinZone = false;
    engine::Ref<HeadlessBody> m_HeadlessBody;
    bool m_HasHitBarrier = false;
    bool m_CanPlayImpactHaptik = true;
    bool m_IsGameOver = false;
    Velmo::Tech::EventManager::Token gameStartToken_ = 0;
};
