/*
 * Turns a click of the button on the same object into a reload of the scene whose index is active
 * at that moment.
 */
#include "ui/OnButtonClickLoadScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/gui/UiButton.h"

void OnButtonClickLoadScene::Start() { ListenToButton(); }  // a button added after this was enabled

void OnButtonClickLoadScene::OnEnable() { ListenToButton(); }

void OnButtonClickLoadScene::OnDisable() { click_.Reset(); }

void OnButtonClickLoadScene::ListenToButton() {
    auto* button = gameObject().GetComponent<engine::UiButton>();
    // Start and OnEnable both come here: the click_ test keeps the listener from being added
    // twice.
    if (button && !click_) click_ = button->AddListener([this] { OnClick(); });
}

void OnButtonClickLoadScene::OnClick() { runtime().LoadScene(runtime().activeSceneIndex()); }
