/*
 * Looks up the current level's row, sends the hand along its points with a looping tween and draws
 * a trail from the hand's positions. Start fills the table before RowFor reads it, and the tween's
 * callbacks then switch m_ShouldDraw and empty the line. A finger down deactivates the whole
 * object, and OnDestroy kills the sequence.
 */
#include "ui/Onboarding.h"

#include "engine/core/GameObject.h"
#include "engine/input/Fingers.h"
#include "engine/render/LineRenderer.h"
#include "engine/tween/Tween.h"
#include "levels/GameController.h"

void Onboarding::OnEnable() {
    fingerDown_ = engine::Fingers::AddFingerDown([this](const engine::Finger&) { OnFingerDown(); });
}

void Onboarding::OnDisable() {
    fingerDown_.Reset();
}

void Onboarding::OnDestroy() {
    // The callbacks speak to this component: they must not outlive it.
    m_OnboardingSequence.Kill();
}

// The pointer leads into the table, so it holds only until Start clears it; null means the level
// has no row.
const Onboarding::LevelNumberToOnboardingConfig* Onboarding::RowFor(int levelNumber) const {
    auto it = m_LevelToPointsConfigDict.find(levelNumber);
    return it == m_LevelToPointsConfigDict.end() ? nullptr : &it->second;
}

void Onboarding::Start() {
    m_LevelToPointsConfigDict.clear();
    for (const auto& row : m_LevelToPointsConfig) m_LevelToPointsConfigDict[row.LevelNumber] = row;  // later rows win

    GameController* game = GameController::Instance();
    const LevelNumberToOnboardingConfig* row = game ? RowFor(game->CurrentLevelNumber()) : nullptr;
    if (!row) return;  // no hint on this level
    engine::GameObject* hand = m_Hand.get();
    if (!hand) return;

    hand->SetActive(true);
    m_Points = row->Points;
    if (m_Points.empty()) return;  // nowhere to go: the hand stays where the scene put it
    hand->transform().SetPosition(m_Points.front());

    engine::TweenHandle path = engine::Tween::Path(m_Hand, m_Points, row->AnimTime, engine::PathType::CatmullRom,
                                                   PATH_RESOLUTION, engine::PathOrient::None);
    // The callbacks capture a Ref and test it on each call, so one that finds no component does
    // nothing.
    const engine::Ref<Onboarding> self(this);
    path.SetDelay(START_DELAY)
        .OnStart([self] {
            if (Onboarding* o = self.get()) {
                // Dropping the old points first keeps the new trail from starting with a line back
                // to them.
                if (engine::LineRenderer* line = o->m_Line.get()) line->SetPositionCount(0);
                o->m_ShouldDraw = true;
            }
        })
        .OnUpdate([self] {
            if (Onboarding* o = self.get()) o->AppendHandToTrail();
        })
        .OnComplete([self] {
            if (Onboarding* o = self.get()) {
                if (engine::LineRenderer* line = o->m_Line.get()) line->SetPositionCount(0);
                o->m_ShouldDraw = false;
            }
        });
    m_OnboardingSequence = engine::Tween::NewSequence();
    m_OnboardingSequence.Append(path).SetLoops(PASSES, engine::LoopType::Restart);
}

void Onboarding::LateUpdate() {
    if (m_ShouldDraw) AppendHandToTrail();
}

void Onboarding::AppendHandToTrail() {
    engine::LineRenderer* line = m_Line.get();
    engine::GameObject* hand = m_Hand.get();
    if (!line || !hand) return;
    // The old count is the new point's index: with 3 points the line grows to 4, then index 3 is
    // set.
    const int n = line->positionCount();
    line->SetPositionCount(n + 1);
    line->SetPosition(n, hand->transform().position());
}

void Onboarding::OnFingerDown() {
    // The hint has done its job for this level.
    gameObject().SetActive(false);
}
