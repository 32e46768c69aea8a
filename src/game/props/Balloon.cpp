/*
 * Applies a growing upward force to a body once it is no longer kinematic.
 */
#include "props/Balloon.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"

void Balloon::Start() { m_RB = gameObject().GetComponent<engine::Rigidbody>(); }

engine::Rigidbody* Balloon::rigidbody() const {
    // Asked for before its first frame (a chain tied in the same frame): its own body.
    return m_RB ? m_RB.get() : gameObject().GetComponent<engine::Rigidbody>();
}

void Balloon::MoveUp() {
    if (engine::Rigidbody* rb = rigidbody()) rb->SetKinematic(false);
}

void Balloon::FixedUpdate() {
    engine::Rigidbody* rb = m_RB.get();
    if (!rb || rb->isKinematic()) return;
    // Steps towards the maximum from either side without overshooting. From 300 to 700 in steps of
    // 7, the 57th step gives 699 and the 58th is capped at 700, where it stays.
    m_CurrentForce = m_CurrentForce < m_MaxForce ? std::min(m_MaxForce, m_CurrentForce + FORCE_STEP)
                                                 : std::max(m_MaxForce, m_CurrentForce - FORCE_STEP);
    rb->AddForce(glm::vec3(0.0f, m_CurrentForce, 0.0f), engine::ForceMode::Force);
}
