/*
 * Flips the vibration setting on a button click, hands it to the game controller and redraws the
 * switch; the starting state is read from that controller.
 */
#include "ui/HaptikController.h"

#include "engine/core/GameObject.h"
#include "engine/gui/UiButton.h"
#include "levels/GameController.h"
#include "ui/SwitchLook.h"

void HaptikController::Start() {
    if (GameController* gc = GameController::Instance()) isVibrationOn = gc->canPlayHaptik;
    Show();
    ListenToButton();  // a button added after this was enabled
}

void HaptikController::OnEnable() { ListenToButton(); }

void HaptikController::OnDisable() { click_.Reset(); }

void HaptikController::ListenToButton() {
    auto* button = gameObject().GetComponent<engine::UiButton>();
    // Start and OnEnable both come here; the check on click_ keeps one click from toggling twice.
    if (button && !click_) click_ = button->AddListener([this] { toggle(); });
}

void HaptikController::toggle() {
    isVibrationOn = !isVibrationOn;
    if (GameController* gc = GameController::Instance()) gc->SetCanPlayHaptik(isVibrationOn);
    Show();
}

void HaptikController::Show() const { SwitchLook::Show(gameObject(), isVibrationOn); }
