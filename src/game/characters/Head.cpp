/*
 * Turns what the head touches into a pickup, a loss or feedback. Reports arrive by two paths, the
 * head's own physics callbacks and its soft body's listeners, and meet in Contact and
 * GoalAndPropTriggers. A pickup started there comes back through ContinueInteraction once the
 * hands have hold, and goes on in the body. The subscriptions live from OnEnable to OnDisable, and
 * a level may keep the head kinematic from Start until the game start event.
 */
#include "characters/Head.h"

#include <glm/glm.hpp>

#include "framework/LossCause.h"
#include "characters/GoalCollider.h"
#include "characters/HeadCatcher.h"
#include "characters/HeadlessBody.h"
#include "characters/HelpBubble.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ik/InteractionTarget.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/softbody/SoftBody.h"
#include "framework/ContentError.h"
#include "levels/GameController.h"
#include "presentation/ParticleManager.h"
#include "presentation/SoundManager.h"

using Velmo::Settings::Events;
using Velmo::Tech::EventManager;

void Head::SetHeadlessBody(HeadlessBody* body) { m_HeadlessBody = body; }
HeadlessBody* Head::GetHeadlessBody() const { return m_HeadlessBody.get(); }

void Head::OnEnable() {
    gameStart_ = EventManager::StartListening(Events::OnGameStart, [this](const std::any& d) { OnGameStart(d); });
    ListenToSiblings();
}

void Head::OnDisable() {
    EventManager::StopListening(Events::OnGameStart, gameStart_);
    siblings_.clear();
}

void Head::ListenToSiblings() {
    // A filled list means the head is already subscribed; without this test Start would double the
    // reports that OnEnable asked for.
    if (!siblings_.empty()) return;
    if (auto* soft = gameObject().GetComponent<engine::SoftBody>()) {
        siblings_.push_back(soft->AddContactBeginListener([this](const engine::Collision& c) { Contact(c, true); }));
        siblings_.push_back(soft->AddTriggerEnterListener([this](engine::Collider& c) { GoalAndPropTriggers(c); }));
    }
    if (auto* target = gameObject().GetComponent<engine::InteractionTarget>())
        siblings_.push_back(target->AddListener("ContinueInteraction", [this] { ContinueInteraction(); }));
}

void Head::Start() {
    const LevelConfig* level = GameController::Instance()->CurrentLevelConfig();
    if (auto* soft = gameObject().GetComponent<engine::SoftBody>()) {
        m_SoftBody = soft;
        // Holds the head still until OnGameStart releases it under the same level setting. A soft
        // body whose centre is already kinematic is left as it is.
        if (level && level->kinematicHeadTillStart && !soft->IsCentralKinematic()) soft->SetKinematic(true, true);
    }
    m_MeshRenderer = gameObject().GetComponent<engine::MeshRenderer>();
    ListenToSiblings();  // siblings added after this head was enabled
}

void Head::OnGameStart(const std::any&) {
    const LevelConfig* level = GameController::Instance()->CurrentLevelConfig();
    if (level && level->kinematicHeadTillStart)
        if (engine::SoftBody* soft = m_SoftBody.get()) soft->SetKinematic(false, false);
}

void Head::LateUpdate() {
    // Set just below, so leaving the play area raises its loss once and not on every later frame.
    if (m_IsGameOver) return;
    const glm::vec3 p = transform().position();
    // The limits themselves are still inside: a head at x = 35 plays on, one at x = 35.1 is lost.
    if (p.x > PLAY_AREA_MAX_X || p.x < PLAY_AREA_MIN_X || p.y > PLAY_AREA_MAX_Y || p.y < PLAY_AREA_MIN_Y) {
        m_IsGameOver = true;
        Velmo::Settings::RaiseLoss(Velmo::Settings::LossCause::OutOfPlayArea);
    }
}

void Head::OnTriggerEnter(engine::Collider& other) {
    // Only the head's own shape counts here: the ring's entries come through
    // the soft body and skip this test. Every entry curses again.
    if (other.gameObject().CompareTag("NoWinZone")) {
        m_HasReadcedNoWinZone = true;
        if (HelpBubble* help = helpBlob.get()) help->ShowHelp();
    }
    GoalAndPropTriggers(other);
}

void Head::GoalAndPropTriggers(engine::Collider& other) {
    engine::GameObject& o = other.gameObject();
    if (o.GetComponent<GoalCollider>()) {
        HeadlessBody* body = o.GetComponentInParent<HeadlessBody>();
        // Only the head's own body answers, and unlike in Contact two empty bodies do not match.
        // The body is asked directly, past the zone's own flag; it ignores repeated requests
        // itself, so entries from several balls of the ring do no harm.
        if (body && body == m_HeadlessBody.get()) body->InitiatePickup();
    }
    if (o.CompareTag("Prop")) {
        HeadCatcher* catcher = o.GetComponentInParent<HeadCatcher>();
        // A "Prop" trigger without a catcher is a mistake in the level's data, so it is reported
        // with the object's name instead of being passed over.
        if (!catcher)
            throw Velmo::Tech::ContentError("the \"Prop\" trigger \"" + o.name() +
                                            "\" has nothing that catches a head on it or above it");
        catcher->StartMovingUp(*this);
    }
}

void Head::OnCollisionEnter(const engine::Collision& collision) { Contact(collision, false); }

// Shared by both contact paths. The goal zone is tried first, then the barrier, then the impact
// feedback; softBodyPath only decides whether a hard impact also shows a particle.
void Head::Contact(const engine::Collision& collision, bool softBodyPath) {
    engine::GameObject* other = collision.gameObject;
    if (!other) return;
    if (auto* zone = other->GetComponent<GoalCollider>()) {
        // Two empty bodies match: a goal zone of its own, for a head without a body.
        if (other->GetComponentInParent<HeadlessBody>() == m_HeadlessBody.get()) zone->InitiatePickup();
    }
    // The first barrier kills and skips the impact feedback, since Die gives its own. Later
    // barrier contacts fall through and are treated as ordinary impacts.
    if (!m_HasHitBarrier && other->CompareTag("Barrier")) {
        Die();
        return;
    }
    // Dividing by the step makes the threshold one of force, not of impulse per step. With a step
    // of 0.02 s an impulse of 1 gives 50, which is not above HARD_IMPACT, while 1.2 gives 60 and
    // counts.
    const float perSecond = glm::length(collision.impulse) / engine::Time::fixedDeltaTime();
    if (m_CanPlayImpactHaptik && perSecond > HARD_IMPACT) {
        // Closed until the coroutine below opens it 0.1 s later, so a burst of contacts from the
        // ring gives one tap and not a buzz.
        m_CanPlayImpactHaptik = false;
        GameController::Instance()->PlayHaptic(HapticKind::LightImpact);
        if (softBodyPath && !collision.contacts.empty())
            ParticleManager::Instance()->PlayParticle(Particles::TapLocation, collision.contacts.front().point);
        StartCoroutine(ClearImpactVibrationFlagAfter(0.1f));
    }
}

void Head::Die() {
    // Set before anything else, so that a further barrier contact cannot bring the head here
    // again.
    m_HasHitBarrier = true;
    if (engine::SoftBody* soft = m_SoftBody.get()) soft->SetKinematic(true, true);
    // Without a material name the head keeps its present look; the eyes are still swapped.
    if (engine::MeshRenderer* r = m_MeshRenderer.get(); r && !m_DeadMaterial.empty())
        r->SetSharedMaterial(engine::Materials::Get(m_DeadMaterial));
    if (auto* eyes = m_DeadEyes.get()) eyes->SetActive(true);
    if (auto* eye = m_LeftEye.get()) eye->SetActive(false);
    if (auto* eye = m_RightEye.get()) eye->SetActive(false);
    GameController::Instance()->PlayHaptic(HapticKind::Failure);
    // A burst of its own where the head was lost, and a squash.
    ParticleManager::Instance()->PlayParticle(Particles::HeadLost, transform().position());
    SoundManager::Instance()->PlayAudio(Sounds::HeadLost, false);
    Velmo::Settings::RaiseLoss(Velmo::Settings::LossCause::Spikes);
}

void Head::ContinueInteraction() {
    // Raised before the body goes on, because ContinuePickup destroys the head's soft body;
    // listeners still find the head whole. When the body has no hands to reach with, it continues
    // by itself and this signal is not raised.
    onHeadBeingPickedUp.Emit();
    if (HeadlessBody* body = m_HeadlessBody.get()) body->ContinuePickup();
}

engine::Routine Head::ClearImpactVibrationFlagAfter(float time) {
    co_await engine::WaitForSeconds{time};
    m_CanPlayImpactHaptik = true;
}
