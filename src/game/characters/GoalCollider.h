#pragma once
#include "characters/Goal.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

// A goal zone: forwards the first touch of its head to the goal it belongs to.
class GoalCollider : public engine::Component {
public:
    engine::Ref<Goal> m_Goal;

    void InitiatePickup();
    bool IsPickupInitiated() const { return m_IsPickupInitiated; }

    template <class F>
    static void Reflect(F& f) {
        f("m_Goal", &GoalCollider::m_Goal);
    }

private:
    bool m_IsPickupInitiated = false;
};
