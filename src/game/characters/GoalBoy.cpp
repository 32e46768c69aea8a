/*
 * Runs the boy's side of the pickup. InitiatePickup starts the reach, the girl's interaction
 * target answers with "ContinuePickup", that handler starts the turn and the move, and the end of
 * the move calls OnCarried. The girl is looked up in Awake and, if still missing, in Start;
 * ListenToGirl follows each lookup, because both subscriptions hang on her.
 */
#include "characters/GoalBoy.h"

#include "characters/Girl.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ik/InteractionSystem.h"
#include "engine/ik/InteractionTarget.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tween.h"
#include "presentation/ParticleManager.h"

void GoalBoy::Awake() {
    m_Animation = gameObject().GetComponentInChildren<engine::Animator>(true);
    m_IkSystem = gameObject().GetComponent<engine::InteractionSystem>();
    FindGirl();
}

void GoalBoy::FindGirl() {
    // Once she is found the search is not repeated, so Start's call costs nothing when Awake has
    // succeeded.
    if (m_Girl) return;
    for (engine::GameObject* o : runtime().FindAllWithTag("Head")) {
        if (Girl* g = o->GetComponent<Girl>()) {
            m_Head = o->ref();
            m_Girl = g;
            m_IkTarget = o->GetComponent<engine::InteractionTarget>();
            return;
        }
    }
}

void GoalBoy::OnEnable() { ListenToGirl(); }

void GoalBoy::OnDisable() {
    girlWhat_.Reset();
    continue_.Reset();
}

void GoalBoy::Start() {
    // A girl placed after him in the level is there by his first frame.
    FindGirl();
    ListenToGirl();
}

// Runs on enable and again in Start. Each subscription is tested on its own, so a repeated call
// adds just what is still lacking and no handler runs twice.
void GoalBoy::ListenToGirl() {
    Girl* g = m_Girl.get();
    if (!g) return;
    if (!girlWhat_) girlWhat_ = g->onGirlWhat.Connect([this] { onGirlWhat(); });
    if (engine::InteractionTarget* target = m_IkTarget.get(); target && !continue_)
        continue_ = target->AddListener("ContinuePickup", [this] { ContinuePickup(); });
}

void GoalBoy::onGirlWhat() {
    if (engine::Animator* anim = m_Animation.get()) anim->SetTrigger("What");
}

void GoalBoy::InitiatePickup() {
    Girl* g = m_Girl.get();
    // A girl who has been through a no-win zone is not his to lift.
    if (!g || g->HasReadcedNoWinZone()) return;
    // Without hands to reach out, she is taken at once.
    if (!ReachWithBothHands(m_IkSystem.get(), m_IkTarget.get())) ContinuePickup();
}

void GoalBoy::ContinuePickup() {
    Girl* g = m_Girl.get();
    // The event may arrive again during or after the carry; carrying_ is not cleared here, so she
    // is lifted once.
    if (!g || carrying_) return;
    carrying_ = true;
    engine::GameObject& girl = g->gameObject();
    // Kinematic first, so that gravity and contacts do not work against the two tweens.
    if (engine::Rigidbody* rb = g->body()) rb->SetKinematic(true);
    engine::Tween::Rotate(girl.ref(), CARRY_ANGLES, TURN_TIME);
    g->ReachedGoal();
    // The place is fixed when the carry starts. With him at (5, 0, 0) and the default offset (2,
    // 2, -1) she ends at (7, 2, -1).
    const glm::vec3 place = transform().position() + g->GoalOffset();
    engine::Tween::Move(girl.ref(), place, CARRY_TIME).OnComplete([this] { OnCarried(); });
}

void GoalBoy::OnCarried() {
    carried_ = true;
    if (engine::GameObject* girl = m_Head.get())
        if (engine::GameObject* spine = m_Spine.get()) girl->transform().SetParent(&spine->transform(), true);
    if (engine::Animator* anim = m_Animation.get()) anim->SetTrigger("Dance");
    ParticleManager::Instance()->PlayParticle(Particles::Confetti, glm::vec3(0.0f));
    if (engine::GameObject* love = m_LoveParticle.get()) love->SetActive(true);
    // Raised last, so listeners find HasCarried() true and the dance already triggered.
    onGirlCarried.Emit();
}
