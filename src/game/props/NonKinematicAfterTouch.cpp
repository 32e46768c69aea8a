/*
 * Hands a kinematic body over to the physics simulation when the game-start event arrives,
 * listening for it only while the component is enabled.
 */
#include "props/NonKinematicAfterTouch.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"

using Velmo::Settings::Events;
using Velmo::Tech::EventManager;

void NonKinematicAfterTouch::OnEnable() {
    gameStart_ = EventManager::StartListening(Events::OnGameStart, [this](const std::any& d) { OnGameStart(d); });
}

void NonKinematicAfterTouch::OnDisable() {
    EventManager::StopListening(Events::OnGameStart, gameStart_);
}

void NonKinematicAfterTouch::Start() { m_RB = gameObject().GetComponent<engine::Rigidbody>(); }

void NonKinematicAfterTouch::OnGameStart(const std::any&) {
    // Play may begin before this prop's first frame: its own body all the same.
    engine::Rigidbody* rb = m_RB ? m_RB.get() : gameObject().GetComponent<engine::Rigidbody>();
    // A body that is already dynamic is left alone, so a repeated event changes nothing.
    if (rb && rb->isKinematic()) rb->SetKinematic(false);
}
