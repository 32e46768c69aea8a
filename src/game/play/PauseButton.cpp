/*
 * Turns a click of the UiButton on the same object into a call on the first PauseController found,
 * chosen by the action string. Listening begins in Start or OnEnable, whichever finds the button
 * first, and ends in OnDisable.
 */
#include "play/PauseButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/gui/UiButton.h"
#include "play/PauseController.h"

void PauseButton::Start() { Listen(); }

void PauseButton::OnEnable() { Listen(); }

void PauseButton::OnDisable() { click_.Reset(); }

void PauseButton::Listen() {
    auto* button = gameObject().GetComponent<engine::UiButton>();
    if (button && !click_) click_ = button->AddListener([this] { Press(); });
}

void PauseButton::Press() {
    PauseController* pause = runtime().FindFirst<PauseController>();
    if (!pause) return;
    if (action == "Pause") {
        pause->Pause();
    } else if (action == "Resume") {
        pause->Resume();
    } else if (action == "Settings") {
        // Resume hides the pause panel and ends the pause; the open settings then hold time still
        // by themselves, through PauseController::Update.
        pause->Resume();
        pause->OpenSettings();
    } else {
        engine::Log::Error("PauseButton on \"" + gameObject().name() + "\": no action \"" + action + "\"");
    }
}
