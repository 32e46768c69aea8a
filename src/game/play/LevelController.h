#pragma once
#include <any>
#include <glm/glm.hpp>
#include <set>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/gui/UiText.h"
#include "framework/EventManager.h"

class Head;
class HeadlessBody;
class InkBar;
namespace engine {
struct Finger;
}

// Runs one attempt at a level: starts the game at the first finger lift off
// the interface, counts the heads that reached their bodies, ends the game
// once, shows the result with its stars, offers a skip to a stuck player, and
// carries out retry, next and skip.
class LevelController : public engine::Component {
public:
    engine::ObjectRef m_LevelSuccess;
    engine::ObjectRef m_LevelFailure;
    engine::ObjectRef m_SkipButton;
    engine::Ref<InkBar> m_InkBar;
    std::vector<engine::ObjectRef> m_LevelCompleteStars;
    // Under "Try again!": why the attempt was lost (may be empty).
    engine::Ref<engine::UiText> m_LossReason;
    // "Stuck? Retry": shown while a head in play has not moved for a while.
    engine::ObjectRef m_StuckPrompt;
    int HEAD_BODY_COUNT_IN_LEVEL = 1;

    // A head that stays within STUCK_DISTANCE of one place for STUCK_SECONDS
    // of play, with no result yet, is stuck.
    static constexpr float STUCK_DISTANCE = 0.25f;
    static constexpr float STUCK_SECONDS = 4.0f;

    static constexpr float RESULT_PANEL_DELAY = 1.5f;
    // An earned star pops in on its haptic's beat, growing from nothing past
    // its size and back over this time (at once with reduce motion).
    static constexpr float STAR_POP_SECONDS = 0.3f;
    // The win's confetti bursts this far above the feet of the body that
    // completed the level, just over its new head (at the world origin when
    // no body reported, as in the girlfriend variant).
    static constexpr float CONFETTI_HEIGHT = 2.6f;
    static constexpr float SKIP_FIRST_CHECK = 5.0f;
    static constexpr float SKIP_CHECK_EVERY = 3.0f;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

    void ReloadLevel();
    void NextLevel();
    void SkipLevel();

    bool IsGameStarted() const { return m_IsGameStarted; }
    bool IsGameOver() const { return m_IsGameOver; }
    bool IsLevelSuccesful() const { return m_IsLevelSuccesful; }
    int TargetReachedGoalCount() const { return m_TargetReachedGoalCount; }
    // How many star objects the result panel shows.
    int StarsShown() const;
    // Where the win's confetti bursts.
    glm::vec3 ConfettiPosition() const;

    template <class F>
    static void Reflect(F& f) {
        f("m_LevelSuccess", &LevelController::m_LevelSuccess);
        f("m_LevelFailure", &LevelController::m_LevelFailure);
        f("m_SkipButton", &LevelController::m_SkipButton);
        f("m_InkBar", &LevelController::m_InkBar);
        f("m_LevelCompleteStars", &LevelController::m_LevelCompleteStars);
        f("m_LossReason", &LevelController::m_LossReason);
        f("m_StuckPrompt", &LevelController::m_StuckPrompt);
    }

private:
    void OnFingerUp(const engine::Finger& finger);
    void OnTargetReachedGoal(const std::any& data);
    void OnGameOver(const std::any& data);
    void CheckIfSkipNeedsToBeShown();
    void ReloadActiveScene();
    // The star's beat: its haptic, and the star (if any) popping in.
    engine::Routine HapticAfter(float seconds, engine::ObjectRef star);
    engine::Routine ShowPanelAfter(float seconds, engine::ObjectRef panel);

    int m_TargetReachedGoalCount = 0;
    std::set<std::pair<uint32_t, uint32_t>> m_HeadlessBodiesHandled;  // bodies by handle
    engine::Ref<HeadlessBody> m_LastBody;  // the last body to report its pickup
    bool m_IsGameOver = false;
    bool m_IsGameStarted = false;
    bool m_IsLevelSuccesful = false;
    engine::Subscription reached_, gameOver_, fingerUp_;
    // Where each head in play was when it last moved, and since when.
    struct Rest {
        engine::Ref<Head> head;
        glm::vec3 at{0.0f};
        double since = 0.0;
    };
    std::vector<Rest> m_Rests;
    void WatchForStuckHeads();
};
