#include "ui/SettingsButton.h"

#include "engine/core/GameObject.h"
#include "engine/gui/UiButton.h"
#include "ui/SettingsHandler.h"

void SettingsButton::Start() {
    auto* button = gameObject().GetComponent<engine::UiButton>();
    if (!button) return;
    token_ = button->AddListener([this] {
        if (SettingsHandler* handler = m_SettingsHandler.get()) handler->OnClick();
    });
}

void SettingsButton::OnDestroy() {
    if (auto* button = gameObject().GetComponent<engine::UiButton>()) button->RemoveListener(token_);
}
