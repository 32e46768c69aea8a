/*
 * Keeps a sound switch in step with GameController: Start reads the stored value, and a click
 * flips the local copy, writes it back and redraws.
 */
#include "ui/VolumeController.h"

#include "engine/core/GameObject.h"
#include "engine/gui/UiButton.h"
#include "levels/GameController.h"
#include "ui/SwitchLook.h"

void VolumeController::Start() {
    if (GameController* gc = GameController::Instance()) isMusicOn = gc->canPlaySound;
    Show();
    ListenToButton();  // a button added after this was enabled
}

void VolumeController::OnEnable() { ListenToButton(); }

void VolumeController::OnDisable() { click_.Reset(); }

void VolumeController::ListenToButton() {
    auto* button = gameObject().GetComponent<engine::UiButton>();
    // Start and OnEnable both come here; testing click_ keeps one click from toggling twice.
    if (button && !click_) click_ = button->AddListener([this] { Toggle(); });
}

void VolumeController::Toggle() {
    isMusicOn = !isMusicOn;
    if (GameController* gc = GameController::Instance()) gc->SetCanPlaySound(isMusicOn);
    Show();
}

void VolumeController::Show() const { SwitchLook::Show(gameObject(), isMusicOn); }
