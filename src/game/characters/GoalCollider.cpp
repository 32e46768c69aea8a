/*
 * Latches before forwarding, so repeated contacts start no second pickup.
 */
#include "characters/GoalCollider.h"

void GoalCollider::InitiatePickup() {
    if (m_IsPickupInitiated) return;
    m_IsPickupInitiated = true;
    if (Goal* goal = m_Goal.get()) goal->InitiatePickup();
}
