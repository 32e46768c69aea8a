/*
 * Listens to the UiButton on its own object and passes each press to the scene's level controller
 * as a retry, next or skip, depending on the configured action.
 */
#include "play/LevelButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/gui/UiButton.h"
#include "play/LevelController.h"

void LevelButton::Start() { ListenToButton(); }  // a button added after this was enabled

void LevelButton::OnEnable() { ListenToButton(); }

void LevelButton::OnDisable() { click_.Reset(); }

void LevelButton::ListenToButton() {
    auto* button = gameObject().GetComponent<engine::UiButton>();
    // Start and OnEnable both come here; a subscription already held stops a second one, which
    // would run the action twice per press.
    if (!button || click_) return;
    click_ = button->AddListener([this] {
        // Looked up at each press, so no pointer to a controller is kept between presses.
        auto* controller = runtime().FindFirst<LevelController>();
        if (!controller) return;
        switch (action) {
            case Action::Retry: controller->ReloadLevel(); break;
            case Action::Next: controller->NextLevel(); break;
            case Action::Skip: controller->SkipLevel(); break;
        }
    });
}
