#include "ui/VolumeController.h"

#include "engine/core/GameObject.h"
#include "engine/gui/UiButton.h"
#include "levels/GameController.h"
#include "ui/SwitchLook.h"

void VolumeController::Start() {
    if (GameController* gc = GameController::Instance()) isMusicOn = gc->canPlaySound;
    Show();
    if (auto* button = gameObject().GetComponent<engine::UiButton>())
        token_ = button->AddListener([this] { Toggle(); });
}

void VolumeController::OnDestroy() {
    if (auto* button = gameObject().GetComponent<engine::UiButton>()) button->RemoveListener(token_);
}

void VolumeController::Toggle() {
    isMusicOn = !isMusicOn;
    if (GameController* gc = GameController::Instance()) gc->SetCanPlaySound(isMusicOn);
    Show();
}

void VolumeController::Show() const { SwitchLook::Show(gameObject(), isMusicOn); }
