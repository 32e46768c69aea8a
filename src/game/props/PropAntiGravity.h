#pragma once
#include "characters/HeadCatcher.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"

class Head;
namespace engine {
class Rigidbody;
class SoftBody;
}  // namespace engine

// A fan-driven bubble that catches the head, carries it upward hanging just
// below itself, and bursts when the head's body takes hold of the head. It
// catches one head only. The catch is the head's doing: a head whose shape
// or ring enters the prop's trigger (tagged "Prop") calls StartMovingUp.
class PropAntiGravity : public HeadCatcher {
public:
    // The carried head's ring goes to this physics layer.
    static constexpr int CARRIED_HEAD_LAYER = 18;
    // The rise never goes faster than this (units per second).
    static constexpr float MAX_SPEED = 10.0f;
    // The head hangs this far below the prop's body.
    static constexpr float HEAD_DROP = 0.8f;
    // Degrees per second of the spinning fan.
    static constexpr float FAN_SPEED = 1000.0f;

    float m_PropMoveSpeed = 3.0f;
    engine::ObjectRef m_Fan;
    engine::Ref<engine::Rigidbody> m_RB;

    // Takes the head and starts rising; a second call changes nothing.
    void StartMovingUp(Head& target) override;
    // Bursts: the effect at the prop's body, and the prop goes.
    void OnHeadBeingPickedUp();

    bool HasStartedMoving() const { return m_HasStartedMoving; }
    engine::SoftBody* HeadMesh() const;

    void Update() override;

    template <class F>
    static void Reflect(F& f) {
        f("m_PropMoveSpeed", &PropAntiGravity::m_PropMoveSpeed);
        f("m_Fan", &PropAntiGravity::m_Fan);
        f("m_RB", &PropAntiGravity::m_RB);
    }

private:
    bool m_HasStartedMoving = false;
    engine::Ref<engine::SoftBody> headMesh;
    engine::Ref<Head> m_Head;
    engine::Subscription m_PickedUp;  // the carried head's pickup, for as long as this prop lives
};
