#pragma once
#include <functional>
#include <string>
#include <vector>

#include "characters/HelpBubble.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "framework/EventManager.h"

class HeadlessBody;
namespace engine {
class MeshRenderer;
class SoftBody;
}  // namespace engine

// The rolling head the player brings home. It starts the pickup when it
// touches its own body's goal zone, dies on a "Barrier", is lost when it
// leaves the play area, and gives feedback on hard impacts. Rolling into a
// "NoWinZone" pops up its help bubble; entering a "Prop" trigger hands it to
// the prop that catches it (an anti-gravity bubble).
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

    // The speech bubble that curses when the head enters a no-win zone; may
    // be empty. Level building gives every head the scene's bubble when the
    // head's data leaves it empty.
    engine::Ref<HelpBubble> helpBlob;
    std::string m_DeadMaterial;  // by name
    engine::ObjectRef m_DeadEyes;
    engine::ObjectRef m_LeftEye;
    engine::ObjectRef m_RightEye;
    // Raised when the body's hands have taken hold of the head.
    engine::Signal<> onHeadBeingPickedUp{"head picked up"};

    void SetHeadlessBody(HeadlessBody* body);
    HeadlessBody* GetHeadlessBody() const;
    bool HasReadcedNoWinZone() const { return m_HasReadcedNoWinZone; }
    bool HasHitBarrier() const { return m_HasHitBarrier; }
    bool IsGameOver() const { return m_IsGameOver; }

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void LateUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnGameStart(const std::any& data);
    // Sent by the head's interaction target while the body's hands take it.
    void ContinueInteraction();

    template <class F>
    static void Reflect(F& f) {
        f("helpBlob", &Head::helpBlob);
        f("m_DeadMaterial", &Head::m_DeadMaterial);
        f("m_DeadEyes", &Head::m_DeadEyes);
        f("m_LeftEye", &Head::m_LeftEye);
        f("m_RightEye", &Head::m_RightEye);
    }

private:
    void Contact(const engine::Collision& collision, bool softBodyPath);
    void GoalAndPropTriggers(engine::Collider& other);
    void ListenToSiblings();
    void Die();
    engine::Routine ClearImpactVibrationFlagAfter(float time);

    bool m_HasReadcedNoWinZone = false;
    engine::Ref<HeadlessBody> m_HeadlessBody;
    engine::Ref<engine::SoftBody> m_SoftBody;
    bool m_HasHitBarrier = false;
    bool m_CanPlayImpactHaptik = true;
    engine::Ref<engine::MeshRenderer> m_MeshRenderer;
    bool m_IsGameOver = false;
    // Held while enabled: the bus, the soft ring's reports and the pickup's
    // interaction event. A disabled or destroyed head hears none of them.
    engine::Subscription gameStart_;
    std::vector<engine::Subscription> siblings_;
};
