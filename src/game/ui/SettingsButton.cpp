/*
 * Passes each click of the button on to the settings handler.
 */
#include "ui/SettingsButton.h"

#include "engine/core/GameObject.h"
#include "engine/gui/UiButton.h"
#include "ui/SettingsHandler.h"

void SettingsButton::Start() { ListenToButton(); }  // a button added after this was enabled

void SettingsButton::OnEnable() { ListenToButton(); }

void SettingsButton::OnDisable() { click_.Reset(); }

void SettingsButton::ListenToButton() {
    auto* button = gameObject().GetComponent<engine::UiButton>();
    if (!button || click_) return;
    click_ = button->AddListener([this] {
        // The handler is looked up at each click, so the listener can be added without one, and a
        // click then does nothing.
        if (SettingsHandler* handler = m_SettingsHandler.get()) handler->OnClick();
    });
}
