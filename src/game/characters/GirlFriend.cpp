/*
 * Turns the first contact between this object's soft body and an object tagged "Head" into the
 * win. Start finds both soft bodies and subscribes to the contact reports; OnDisable drops the
 * subscription and OnEnable takes it up again. The handler sets a flag that nothing here clears,
 * so the freeze, the change of figure and the game over event happen once.
 */
#include "characters/GirlFriend.h"

#include "characters/Head.h"
#include "characters/HeadlessBody.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collision.h"
#include "engine/softbody/SoftBody.h"
#include "framework/EventManager.h"
#include "presentation/ParticleManager.h"

using Velmo::Settings::Events;
using Velmo::Tech::EventManager;

void GirlFriend::SetHeadlessBody(HeadlessBody* body) { m_HeadlessBody = body; }
engine::SoftBody* GirlFriend::headSoftBody() const { return m_HeadSoftBody.get(); }

void GirlFriend::Start() {
    m_SoftBody = gameObject().GetComponent<engine::SoftBody>();
    // The head itself, not one of the balls of its ring that share its tag.
    for (engine::GameObject* o : runtime().FindAllWithTag("Head")) {
        if (o->GetComponent<Head>()) {
            m_HeadSoftBody = o->GetComponent<engine::SoftBody>();
            break;
        }
    }
    // An OnEnable that ran before this had no soft body yet and subscribed to nothing, so the
    // first subscription is made here.
    Listen();
}

void GirlFriend::OnEnable() { Listen(); }

void GirlFriend::OnDisable() { contact_.Reset(); }

void GirlFriend::Listen() {
    engine::SoftBody* soft = m_SoftBody.get();
    // Reached from both OnEnable and Start; the test on contact_ keeps one subscription, so a
    // contact is not reported twice.
    if (soft && !contact_)
        contact_ = soft->AddContactBeginListener([this](const engine::Collision& c) { OnSubBodyContact(c); });
}

void GirlFriend::OnSubBodyContact(const engine::Collision& collision) {
    if (m_HandledCollision) return;
    // The tag alone decides, so a ball of the head's ring counts as a touch too.
    if (!collision.gameObject || !collision.gameObject->CompareTag("Head")) return;
    m_HandledCollision = true;
    // A contact may come without points; then the hearts are skipped, but the win still goes
    // ahead.
    if (!collision.contacts.empty())
        ParticleManager::Instance()->PlayParticle(Particles::Love, collision.contacts.front().point);
    if (engine::SoftBody* soft = m_SoftBody.get()) soft->SetKinematic(true, true);
    if (engine::SoftBody* head = m_HeadSoftBody.get()) head->SetKinematic(true, true);
    if (engine::GameObject* sad = m_Sad.get()) sad->SetActive(false);
    if (engine::GameObject* happy = m_Happy.get()) happy->SetActive(true);
    EventManager::TriggerEvent(Events::OnGameOver, true);
    ParticleManager::Instance()->PlayParticleAfter(Particles::Confetti, glm::vec3(0.0f), CONFETTI_DELAY);
}
