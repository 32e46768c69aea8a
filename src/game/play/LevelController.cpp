/*
 * Takes an attempt from the first finger lift to its result panel. Events drive it: a finger lift
 * raises the game start, each body that reaches its goal is counted, and a full count raises the
 * game-over event, which this class also hears itself. Wins and losses therefore end in the same
 * handler, which runs its body once per attempt. Alongside, Update watches for heads at rest and a
 * repeating check may reveal the skip button. Retry, next and skip all report to the
 * GameController first and then load the active scene again.
 */
#include "play/LevelController.h"

#include <stdexcept>

#include "analytics/StatsPublisher.h"
#include "characters/Head.h"
#include "characters/HeadlessBody.h"
#include "drawing/InkBar.h"
#include "engine/core/Assert.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/gui/UiText.h"
#include "engine/tween/Tween.h"
#include "framework/LossCause.h"
#include "engine/input/Finger.h"
#include "engine/input/Fingers.h"
#include "levels/GameController.h"
#include "presentation/ParticleManager.h"
#include "presentation/SoundManager.h"

using Velmo::Settings::CurrentLossCause;
using Velmo::Settings::Events;
using Velmo::Settings::LossCauseText;
using Velmo::Tech::EventManager;

void LevelController::OnEnable() {
    reached_ = EventManager::StartListening(Events::OnTargetReachedGoal, [this](const std::any& d) { OnTargetReachedGoal(d); });
    gameOver_ = EventManager::StartListening(Events::OnGameOver, [this](const std::any& d) { OnGameOver(d); });
    fingerUp_ = engine::Fingers::AddFingerUp([this](const engine::Finger& f) { OnFingerUp(f); });
}

void LevelController::OnDisable() {
    EventManager::StopListening(Events::OnTargetReachedGoal, reached_);
    EventManager::StopListening(Events::OnGameOver, gameOver_);
    fingerUp_.Reset();
}

void LevelController::Start() {
    const LevelConfig* level = GameController::Instance()->CurrentLevelConfig();
    // The count is raised to 2 for a two-pair level, so one body reaching its goal leaves the game
    // running.
    if (level && level->hasSecondHeadBody) HEAD_BODY_COUNT_IN_LEVEL = 2;
    InvokeRepeating([this] { CheckIfSkipNeedsToBeShown(); }, SKIP_FIRST_CHECK, SKIP_CHECK_EVERY);
}

void LevelController::Update() { WatchForStuckHeads(); }

void LevelController::WatchForStuckHeads() {
    engine::GameObject* prompt = m_StuckPrompt.get();
    if (!prompt || !m_IsGameStarted || m_IsGameOver) return;
    const double now = engine::Time::time();
    // Filled in the first watched frame after play has begun, so time spent before the first
    // stroke does not count as rest.
    if (m_Rests.empty())
        for (Head* head : runtime().FindAll<Head>()) m_Rests.push_back({engine::Ref<Head>(head), head->transform().position(), now});
    bool stuck = false;
    for (Rest& rest : m_Rests) {
        Head* head = rest.head.get();
        // A head its body has taken is done, not stuck.
        if (!head || (head->GetHeadlessBody() && head->GetHeadlessBody()->IsPickupInitiated())) continue;
        const glm::vec3 p = head->transform().position();
        // The distance is measured from the last resting place, not from the previous frame, so
        // slow movement adds up. A head creeping 0.1 units a second passes 0.25 after about 2.5
        // seconds and restarts its clock; at 0.05 a second it would need 5 seconds and counts as
        // stuck after 4.
        if (glm::distance(p, rest.at) > STUCK_DISTANCE) {
            rest.at = p;
            rest.since = now;
        } else if (now - rest.since >= STUCK_SECONDS) {
            stuck = true;
        }
    }
    // The prompt is switched only on a change, and it goes away again once no head is stuck.
    if (prompt->activeSelf() != stuck) prompt->SetActive(stuck);
}

void LevelController::CheckIfSkipNeedsToBeShown() {
    engine::GameObject* skip = m_SkipButton.get();
    InkBar* ink = m_InkBar.get();
    GameController* gc = GameController::Instance();
    if (!skip || skip->activeSelf() || !ink) return;
    // The skip needs all of these: at least a tenth of the ink used, a third attempt or later, and
    // an attempts time above 20. Once shown, the button is not hidden again here.
    if (ink->GetInkLeft() > 0.9f) return;
    if (gc->CurrentLevelAttempts() < 3 || gc->CurrentLevelAttemptsTime() <= 20) return;
    skip->SetActive(true);
}

void LevelController::OnFingerUp(const engine::Finger& finger) {
    // A tap meant for the interface starts nothing: one that went down on it,
    // or that it took when it went down (the tap that folds the settings
    // away). A stroke lifted over the interface still starts play: it ends as
    // if lifted where it was last drawn.
    if (finger.pressedOverGui || finger.claimed || m_IsGameStarted) return;
    m_IsGameStarted = true;
    EventManager::TriggerEvent(Events::OnGameStart, true);
}

void LevelController::OnTargetReachedGoal(const std::any& data) {
    if (m_IsGameOver) return;
    HeadlessBody* const* payload = std::any_cast<HeadlessBody*>(&data);
    HW_ASSERT(payload, "OnTargetReachedGoal carries the HeadlessBody that reached its goal");
    HeadlessBody* body = *payload;
    // The set makes a body that reports twice count once. The generation is part of the key, so a
    // new object that reuses an old index still counts as another body.
    if (body && m_HeadlessBodiesHandled.insert({body->handle().index, body->handle().generation}).second) ++m_TargetReachedGoalCount;
    if (body) m_LastBody = body;
    // The win goes out as an event instead of a direct call, so OnGameOver below and other
    // listeners learn of it the same way.
    if (m_TargetReachedGoalCount >= HEAD_BODY_COUNT_IN_LEVEL) EventManager::TriggerEvent(Events::OnGameOver, true);
}

void LevelController::OnGameOver(const std::any& data) {
    // The first result stands: a loss reported after a win, or the reverse, changes nothing.
    if (m_IsGameOver) return;
    m_IsGameOver = true;
    const bool* payload = std::any_cast<bool>(&data);
    HW_ASSERT(payload, "OnGameOver carries whether the level was won");
    const bool won = *payload;
    GameController* gc = GameController::Instance();
    gc->PlayHaptic(HapticKind::Failure);
    if (won) {
        m_IsLevelSuccesful = true;
        ParticleManager::Instance()->PlayParticle(Particles::Confetti, ConfettiPosition());
        SoundManager::Instance()->PlayAudio(Sounds::WinSound, false);
        const LevelConfig* level = gc->CurrentLevelConfig();
        // Without an ink bar the fill is 0, which earns no star whose threshold is 0 or more.
        const float fill = m_InkBar ? m_InkBar->GetInkLeft() : 0.0f;
        // The panel opens after 1.5 seconds, so the first star follows half a second later and the
        // others at quarter-second steps.
        static constexpr float kHapticDelays[] = {2.0f, 2.25f, 2.5f};
        HW_ASSERT(level && level->starConfigs.size() >= 3,
                  "a level in play has three star thresholds: LevelConfig::Validate checks them at load");
        if (m_LevelCompleteStars.size() < 3) throw std::out_of_range("the result panel needs three star objects");
        for (size_t k = 0; k < 3; ++k) {
            // The comparison is strict. With thresholds of, say, 0.2, 0.5 and 0.8, a fill of 0.6
            // earns two stars, and a fill of exactly 0.5 earns one.
            if (fill > level->starConfigs[k]) {
                engine::GameObject* star = m_LevelCompleteStars[k].get();
                if (star) {
                    star->SetActive(true);
                    // Waits unseen in its slot until its beat, then pops in.
                    if (!gc->ReduceMotion()) star->transform().SetLocalScale(glm::vec3(0.0f));
                }
                StartCoroutine(HapticAfter(kHapticDelays[k], star));
            }
        }
    } else {
        m_IsLevelSuccesful = false;
        // A loss is recorded at once, while a win is recorded only when NextLevel runs.
        gc->LevelComplete(false);
        if (engine::UiText* reason = m_LossReason.get()) {
            const auto cause = CurrentLossCause();
            // With no known cause the text is emptied, so the label's placeholder does not show.
            reason->SetText(cause ? LossCauseText(*cause) : std::string());
        }
    }
    if (engine::GameObject* prompt = m_StuckPrompt.get()) prompt->SetActive(false);
    StartCoroutine(ShowPanelAfter(RESULT_PANEL_DELAY, won ? m_LevelSuccess : m_LevelFailure));
}

glm::vec3 LevelController::ConfettiPosition() const {
    const HeadlessBody* body = m_LastBody.get();
    return body ? body->transform().position() + glm::vec3(0.0f, CONFETTI_HEIGHT, 0.0f) : glm::vec3(0.0f);
}

engine::Routine LevelController::HapticAfter(float seconds, engine::ObjectRef star) {
    co_await engine::WaitForSeconds{seconds};
    GameController::Instance()->PlayHaptic(HapticKind::MediumImpact);
    // The reference is resolved after the wait, since the star may be gone by then. A star already
    // at full size, as with reduced motion, gets no tween.
    if (engine::GameObject* s = star.get(); s && s->transform().localScale() != glm::vec3(1.0f))
        engine::Tween::Scale(star, 1.0f, STAR_POP_SECONDS).SetEase(engine::Ease::OutBack);
}

engine::Routine LevelController::ShowPanelAfter(float seconds, engine::ObjectRef panel) {
    co_await engine::WaitForSeconds{seconds};
    if (engine::GameObject* p = panel.get()) p->SetActive(true);
}

// Counts the stars' own active flags, so an earned star counts even while it is still scaled to
// nothing or its panel is closed.
int LevelController::StarsShown() const {
    int n = 0;
    for (const auto& s : m_LevelCompleteStars)
        if (s && s->activeSelf()) ++n;
    return n;
}

void LevelController::ReloadActiveScene() { runtime().LoadScene(runtime().activeSceneIndex()); }

void LevelController::ReloadLevel() {
    GameController* gc = GameController::Instance();
    // The flag tells a replay of a won level from another try at a lost or unfinished one; both
    // then load the same scene.
    if (m_IsLevelSuccesful)
        gc->LevelRetriedAfterCompletion();
    else
        gc->LevelRetriedWithoutCompletion();
    Velmo::Tech::StatsPublisher::LogLevelRetried(gc->CurrentLevelNumber());
    ReloadActiveScene();
}

// Levels share one scene, so moving on means recording the completion and loading that scene
// again. The record has to come before the load.
void LevelController::NextLevel() {
    GameController::Instance()->LevelComplete(true);
    ReloadActiveScene();
}

void LevelController::SkipLevel() {
    GameController* gc = GameController::Instance();
    Velmo::Tech::StatsPublisher::LogLevelRetried(gc->CurrentLevelNumber());
    // A skipped level is recorded as complete, just as in NextLevel, so that the player moves on.
    gc->LevelComplete(true);
    ReloadActiveScene();
}
