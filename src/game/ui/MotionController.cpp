#include "ui/MotionController.h"

#include "engine/core/GameObject.h"
#include "engine/gui/UiButton.h"
#include "levels/GameController.h"
#include "ui/SwitchLook.h"

void MotionController::Start() {
    if (GameController* gc = GameController::Instance()) isReduceMotionOn = gc->reduceMotion;
    Show();
    ListenToButton();  // a button added after this was enabled
}

void MotionController::OnEnable() { ListenToButton(); }

void MotionController::OnDisable() { click_.Reset(); }

void MotionController::ListenToButton() {
    auto* button = gameObject().GetComponent<engine::UiButton>();
    if (button && !click_) click_ = button->AddListener([this] { Toggle(); });
}

void MotionController::Toggle() {
    isReduceMotionOn = !isReduceMotionOn;
    if (GameController* gc = GameController::Instance()) gc->SetReduceMotion(isReduceMotionOn);
    Show();
}

void MotionController::Show() const { SwitchLook::Show(gameObject(), isReduceMotionOn); }
