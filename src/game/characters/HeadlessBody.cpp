#include "characters/HeadlessBody.h"

#include "characters/Head.h"
#include "engine/core/GameObject.h"
#include "framework/EventManager.h"

using Velmo::Settings::Events;
using Velmo::Tech::EventManager;

void HeadlessBody::SetHead(Head* head) { m_Head = head; }
Head* HeadlessBody::GetHead() const { return m_Head.get(); }

void HeadlessBody::InitiatePickup() {
    if (m_HasDied || m_IsPickupInitiated) return;
    m_IsPickupInitiated = true;
    if (engine::GameObject* placeholder = m_PlaceholderHead.get()) m_PlaceHolderHeadPosition = placeholder->transform().position();
}

void HeadlessBody::ContinuePickup() {
    if (m_HasDied) return;
}

void HeadlessBody::Die() {
    if (m_HasDied || m_IsPickupInitiated) return;
    m_HasDied = true;
    EventManager::TriggerEvent(Events::OnGameOver, false);
}
