/*
 * Stops game time while at least one of two reasons holds, a pause or open settings, and runs it
 * at scale 1 otherwise. Update polls the keys, the window's focus and the settings each frame.
 * Pause and Resume change only the first reason, so closing the settings during a pause leaves
 * time stopped.
 */
#include "play/PauseController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/core/Runtime.h"
#include "play/LevelController.h"
#include "ui/SettingsHandler.h"

void PauseController::Update() {
    using engine::Input;
    using engine::Key;
    if (Input::GetKeyDown(Key::F11)) engine::Screen::RequestFullScreenToggle();
    if (Input::GetKeyDown(Key::Escape)) TogglePause();
    // Focus coming back does not resume: that takes Escape, a button, or the R and N keys.
    if (Input::LostFocus() && !paused_) Pause();
    LevelController* level = m_LevelController.get();
    if (level && Input::GetKeyDown(Key::R)) {
        // Resume runs first, so that the pause panel is hidden and the pause no longer holds time
        // when the level reloads.
        Resume();
        level->ReloadLevel();
        return;
    }
    if (level && Input::GetKeyDown(Key::N)) {
        engine::GameObject* next = m_NextButton.get();
        if (next && next->activeInHierarchy()) {
            Resume();
            level->NextLevel();
            return;
        }
    }
    // The time scale is written only when the settings open or close, not on every frame.
    const bool settings = SettingsOpen();
    if (settings != heldBySettings_) {
        heldBySettings_ = settings;
        ApplyTime();
    }
}

void PauseController::OnDisable() {
    // A scene that goes away never leaves the next one frozen.
    if (paused_ || heldBySettings_) engine::Time::SetTimeScale(1.0f);
    paused_ = heldBySettings_ = false;
}

// An entry counts by its own active flag. With no panel set, the first SettingsHandler decides,
// and having none means closed.
bool PauseController::SettingsOpen() const {
    engine::GameObject* panel = m_SettingsPanel.get();
    if (!panel) {
        const SettingsHandler* settings = runtime().FindFirst<SettingsHandler>();
        return settings && settings->isSettingsOpen;
    }
    for (engine::Transform* entry : panel->transform().children())
        if (entry->gameObject().activeSelf()) return true;
    return false;
}

void PauseController::ApplyTime() { engine::Time::SetTimeScale(paused_ || heldBySettings_ ? 0.0f : 1.0f); }

void PauseController::Pause() {
    if (paused_) return;
    paused_ = true;
    if (engine::GameObject* panel = m_PausePanel.get()) panel->SetActive(true);
    ApplyTime();
}

void PauseController::Resume() {
    if (!paused_) return;
    paused_ = false;
    if (engine::GameObject* panel = m_PausePanel.get()) panel->SetActive(false);
    ApplyTime();
}

void PauseController::TogglePause() { paused_ ? Resume() : Pause(); }

void PauseController::OpenSettings() {
    SettingsHandler* settings = runtime().FindFirst<SettingsHandler>();
    if (settings && !settings->isSettingsOpen) settings->OnClick();
}
