/*
 * Keeps the switch's state, the stored setting and the look in step on each click, with derived
 * classes supplying the state and the access to the setting.
 */
#include "ui/SettingSwitch.h"

#include "engine/core/GameObject.h"
#include "engine/gui/UiButton.h"
#include "levels/GameController.h"
#include "ui/SwitchLook.h"

void SettingSwitch::Start() {
    if (GameController* gc = GameController::Instance()) state() = Stored(*gc);
    Show();
    ListenToButton();  // a button added after this was enabled
}

void SettingSwitch::OnEnable() { ListenToButton(); }

void SettingSwitch::OnDisable() { click_.Reset(); }

void SettingSwitch::ListenToButton() {
    auto* button = gameObject().GetComponent<engine::UiButton>();
    if (button && !click_) click_ = button->AddListener([this] { Toggle(); });
}

void SettingSwitch::Toggle() {
    state() = !state();
    // Without a game controller the flip still changes the switch and its look, but nothing is
    // stored.
    if (GameController* gc = GameController::Instance()) Store(*gc, state());
    Show();
}

void SettingSwitch::Show() { SwitchLook::Show(gameObject(), state()); }
