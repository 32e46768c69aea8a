/*
 * Turns finger events into clicks. While enabled, a button records the fingers that go down on it,
 * and a finger coming up clicks only if it was recorded and is still over the button.
 */
#include "engine/gui/UiButton.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/gui/UiGraphic.h"
#include "engine/gui/UiRaycaster.h"
#include "engine/input/Fingers.h"

namespace engine {

Subscription UiButton::AddListener(std::function<void()> listener) { return listeners_.Connect(std::move(listener)); }
void UiButton::RemoveAllListeners() { listeners_.DisconnectAll(); }

namespace {
Signal<UiButton&>& AnyClick() {
    static Signal<UiButton&> signal{"any button click"};
    return signal;
}
}  // namespace

Subscription UiButton::AddAnyClickListener(std::function<void(UiButton&)> listener) {
    return AnyClick().Connect(std::move(listener));
}

bool UiButton::Click() {
    if (!isActiveAndEnabled() || !interactable) return false;
    // Emitted first, while the button surely still exists to be passed by reference.
    AnyClick().Emit(*this);
    listeners_.Emit();  // may destroy this button: touch nothing after it
    return true;
}

UiButton* UiButton::Find(std::string_view objectName) {
    Runtime* rt = Runtime::Current();
    if (!rt) return nullptr;
    for (UiButton* b : rt->FindAll<UiButton>())
        if (b->isActiveAndEnabled() && !b->gameObject().IsDestroyed() && b->gameObject().name() == objectName)
            return b;
    return nullptr;
}

bool UiButton::IsHitAt(glm::vec2 point) const {
    UiGraphic* hit = UiRaycaster::Raycast(point);
    // The button found from the topmost graphic must be this one, so another graphic lying in
    // front blocks the press.
    return hit && hit->gameObject().GetComponentInParent<UiButton>() == this;
}

void UiButton::OnEnable() {
    fingerDown_ = Fingers::AddFingerDown([this](const Finger& f) {
        if (!interactable || !IsHitAt(f.screenPosition)) return;
        if (std::find(pressedFingers_.begin(), pressedFingers_.end(), f.index) == pressedFingers_.end())
            pressedFingers_.push_back(f.index);
        Fingers::Claim(f.index);  // a press on a button is the button's, wherever it lifts
    });
    fingerUp_ = Fingers::AddFingerUp([this](const Finger& f) {
        auto it = std::find(pressedFingers_.begin(), pressedFingers_.end(), f.index);
        if (it == pressedFingers_.end()) return;
        // Forgotten before the hit test, so lifting elsewhere also ends the press. Click() comes
        // last because a listener may destroy this button.
        pressedFingers_.erase(it);
        if (IsHitAt(f.screenPosition)) Click();
    });
}

// The callbacks capture this button, so they are dropped here. Clearing the fingers keeps a press
// begun before disabling from clicking after the button is enabled again.
void UiButton::OnDisable() {
    fingerDown_.Reset();
    fingerUp_.Reset();
    pressedFingers_.clear();
}

}  // namespace engine
