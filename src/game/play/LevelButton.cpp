#include "play/LevelButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/gui/UiButton.h"
#include "play/LevelController.h"

void LevelButton::Start() {
    auto* button = gameObject().GetComponent<engine::UiButton>();
    if (!button) return;
    token_ = button->AddListener([this] {
        auto* controller = runtime().FindFirst<LevelController>();
        if (!controller) return;
        switch (action) {
            case Action::Retry: controller->ReloadLevel(); break;
            case Action::Next: controller->NextLevel(); break;
            case Action::Skip: controller->SkipLevel(); break;
        }
    });
}

void LevelButton::OnDestroy() {
    if (auto* button = gameObject().GetComponent<engine::UiButton>()) button->RemoveListener(token_);
}
