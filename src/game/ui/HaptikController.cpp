#include "ui/HaptikController.h"

#include "engine/core/GameObject.h"
#include "engine/gui/UiButton.h"
#include "levels/GameController.h"
#include "ui/SwitchLook.h"

void HaptikController::Start() {
    if (GameController* gc = GameController::Instance()) isVibrationOn = gc->canPlayHaptik;
    Show();
    if (auto* button = gameObject().GetComponent<engine::UiButton>())
        token_ = button->AddListener([this] { toggle(); });
}

void HaptikController::OnDestroy() {
    if (auto* button = gameObject().GetComponent<engine::UiButton>()) button->RemoveListener(token_);
}

void HaptikController::toggle() {
    isVibrationOn = !isVibrationOn;
    if (GameController* gc = GameController::Instance()) gc->SetCanPlayHaptik(isVibrationOn);
    Show();
}

void HaptikController::Show() const { SwitchLook::Show(gameObject(), isVibrationOn); }
