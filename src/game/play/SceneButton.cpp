/*
 * Loads the scene named in its field when the UiButton on the same object is clicked, looking up
 * the scene's index first.
 */
#include "play/SceneButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/gui/UiButton.h"
#include "framework/SceneIndex.h"

void SceneButton::Start() { Listen(); }

void SceneButton::OnEnable() { Listen(); }

void SceneButton::OnDisable() { click_.Reset(); }

// Start and OnEnable both come here; testing click_ keeps a single subscription, so that one click
// runs Press once.
void SceneButton::Listen() {
    auto* button = gameObject().GetComponent<engine::UiButton>();
    if (button && !click_) click_ = button->AddListener([this] { Press(); });
}

bool SceneButton::Press() {
    const int index = Velmo::Tech::SceneIndex(runtime(), scene);
    if (index < 0) {
        engine::Log::Error("SceneButton on \"" + gameObject().name() + "\": no scene \"" + scene + "\" in the build list");
        return false;
    }
    runtime().LoadScene(index);
    return true;
}
