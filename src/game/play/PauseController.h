#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class LevelController;

// Pause and the keys of a desktop player. Escape (or the pause button) stops
// game time and shows the pause panel; Escape again or Resume go on. Losing
// the window's attention pauses too, and an open settings panel holds time
// still while it is open. R retries and N goes on to the next level when the
// result panel offers it: the same retry and next as the buttons'. F11
// toggles fullscreen.
class PauseController : public engine::Component {
public:
    engine::ObjectRef m_PausePanel;
    engine::Ref<LevelController> m_LevelController;
    engine::ObjectRef m_NextButton;      // the result panel's Next: N works while it shows
    // Its entries show while it is open; empty: the scene's settings handler says.
    engine::ObjectRef m_SettingsPanel;

    void Update() override;
    void OnDisable() override;

    void Pause();
    void Resume();
    void TogglePause();
    // Opens the settings panel (from the pause panel's Settings button).
    void OpenSettings();
    bool isPaused() const { return paused_; }

    template <class F>
    static void Reflect(F& f) {
        f("m_PausePanel", &PauseController::m_PausePanel);
        f("m_LevelController", &PauseController::m_LevelController);
        f("m_NextButton", &PauseController::m_NextButton);
        f("m_SettingsPanel", &PauseController::m_SettingsPanel);
    }

private:
    bool SettingsOpen() const;
    void ApplyTime();
    bool paused_ = false;
    bool heldBySettings_ = false;
};
