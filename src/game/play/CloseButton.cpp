/*
 * Hides the target when the button is clicked; Start and OnEnable both listen, click_ prevents a
 * second listener, and OnDisable resets it.
 */
#include "play/CloseButton.h"

#include "engine/core/GameObject.h"
#include "engine/gui/UiButton.h"

void CloseButton::Start() { Listen(); }

void CloseButton::OnEnable() { Listen(); }

void CloseButton::OnDisable() { click_.Reset(); }

void CloseButton::Listen() {
    auto* button = gameObject().GetComponent<engine::UiButton>();
    if (button && !click_) click_ = button->AddListener([this] {
        if (engine::GameObject* target = m_Target.get()) target->SetActive(false);
    });
}
