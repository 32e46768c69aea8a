/*
 * Opens and folds a settings panel by switching its direct children together; OnClick and a touch
 * outside the interface both go through the one flag isSettingsOpen.
 */
#include "ui/SettingsHandler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Fingers.h"

void SettingsHandler::Awake() {
    childList.clear();
    const std::vector<engine::Transform*> children = transform().children();
    for (engine::Transform* child : children) {
        child->gameObject().SetActive(false);
        childList.emplace_back(&child->gameObject());
    }
}

void SettingsHandler::OnEnable() {
    // The listener captures this, so the subscription is kept in a member that OnDisable resets.
    if (fingerDown_) return;
    fingerDown_ = engine::Fingers::AddFingerDown([this](const engine::Finger& f) { OnFingerDown(f); });
}

void SettingsHandler::OnDisable() {
    fingerDown_.Reset();
}

void SettingsHandler::OnClick() {
    for (const engine::ObjectRef& entry : childList)
        if (engine::GameObject* o = entry.get()) o->SetActive(!isSettingsOpen);
    // Flipped after the loop, so each entry gets the same new state.
    isSettingsOpen = !isSettingsOpen;
}

void SettingsHandler::OnFingerDown(const engine::Finger& finger) {
    if (finger.IsOverGui() || !isSettingsOpen) return;
    // The tap that folds the panel away is the panel's: it starts nothing else.
    engine::Fingers::Claim(finger.index);
    OnClick();
}
