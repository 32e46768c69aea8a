#include "ui/OnButtonClickLoadScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/gui/UiButton.h"

void OnButtonClickLoadScene::Start() {
    if (auto* button = gameObject().GetComponent<engine::UiButton>())
        token_ = button->AddListener([this] { OnClick(); });
}

void OnButtonClickLoadScene::OnDestroy() {
    if (auto* button = gameObject().GetComponent<engine::UiButton>()) button->RemoveListener(token_);
}

void OnButtonClickLoadScene::OnClick() { runtime().LoadScene(runtime().activeSceneIndex()); }
