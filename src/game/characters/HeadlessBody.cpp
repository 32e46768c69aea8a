/*
 * Brings the head back to its body in three stages: InitiatePickup starts the reach,
 * ContinuePickup moves the head to the neck, and OnCarried swaps it for the placeholder and
 * announces the goal. Between the first two the head's interaction target reports to the head,
 * which calls ContinuePickup. Pickup and death shut each other out: whichever comes first makes
 * the other return at once.
 */
#include "characters/HeadlessBody.h"

#include "framework/LossCause.h"
#include "characters/Head.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ik/InteractionSystem.h"
#include "engine/ik/InteractionTarget.h"
#include "engine/physics/Rigidbody.h"
#include "engine/softbody/SoftBody.h"
#include "engine/tween/Tween.h"
#include "framework/EventManager.h"
#include "levels/GameController.h"

using Velmo::Settings::Events;
using Velmo::Tech::EventManager;

void HeadlessBody::SetHead(Head* head) { m_Head = head; }
Head* HeadlessBody::GetHead() const { return m_Head.get(); }

void HeadlessBody::InitiatePickup() {
    if (m_HasDied || m_IsPickupInitiated) return;
    m_IsPickupInitiated = true;
    Head* head = m_Head.get();
    // With no head the target is null, so no reach starts; ContinuePickup is then called directly
    // and returns without carrying.
    m_IkTarget = head ? head->gameObject().GetComponent<engine::InteractionTarget>() : nullptr;
    if (engine::GameObject* placeholder = m_PlaceholderHead.get())
        m_PlaceHolderHeadPosition = placeholder->transform().position();
    // Without hands to reach out, the head is taken at once.
    if (!ReachWithBothHands(m_IkSystem.get(), m_IkTarget.get())) ContinuePickup();
}

void HeadlessBody::ContinuePickup() {
    // The hands' event can come more than once; a second carry would start another tween and run
    // OnCarried twice.
    if (m_HasDied || carrying_) return;
    Head* head = m_Head.get();
    if (!head) return;
    carrying_ = true;
    engine::GameObject& h = head->gameObject();
    // The head's physics stops: its soft body goes, and the body it leaves is
    // held still so that the carry is not pulled down by gravity.
    if (auto* soft = h.GetComponent<engine::SoftBody>()) runtime().DestroyImmediate(soft);
    if (auto* rb = h.GetComponent<engine::Rigidbody>()) rb->SetKinematic(true);
    // Taken out of its parent so that a moving parent cannot drag the head off its way to the
    // neck.
    h.transform().SetParent(nullptr, true);
    // The aim is the placeholder's position as read in InitiatePickup; it does not follow a body
    // that moves afterwards.
    engine::Tween::Move(engine::ObjectRef(&h), m_PlaceHolderHeadPosition, CARRY_TIME).OnComplete([this] { OnCarried(); });
}

void HeadlessBody::OnCarried() {
    // The real head has arrived where the placeholder sits, so hiding one and showing the other
    // looks like a single head.
    if (Head* head = m_Head.get()) head->gameObject().SetActive(false);
    if (engine::GameObject* placeholder = m_PlaceholderHead.get()) placeholder->SetActive(true);
    if (engine::InteractionSystem* ik = m_IkSystem.get()) ik->StopAll();
    if (engine::Animator* anim = m_Animation.get()) anim->SetTrigger("Dance");
    GameController::Instance()->PlayHaptic(HapticKind::HeavyImpact);
    EventManager::TriggerEvent(Events::OnTargetReachedGoal, this);
}

void HeadlessBody::Die() {
    // Once the pickup has begun a rock can no longer kill the body, so a level being won does not
    // turn into a loss.
    if (m_HasDied || m_IsPickupInitiated) return;
    m_HasDied = true;
    if (engine::Animator* anim = m_Animation.get()) anim->SetTrigger("Die");
    Velmo::Settings::RaiseLoss(Velmo::Settings::LossCause::Rock);
}
