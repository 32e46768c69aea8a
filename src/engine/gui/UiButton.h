#pragma once
#include <functional>
#include <glm/glm.hpp>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Signal.h"

namespace engine {

// A button: a press is a finger going down and coming up over it (the
// topmost hit of the interface being one of its graphics, or a graphic of one
// of its children). Click listeners run once per press, in the order added.
// A press that goes down on the button is claimed for it (Fingers::Claim).
// Listens to the fingers while enabled.
class UiButton : public Component {
public:
    bool interactable = true;

    template <class F>
    static void Reflect(F& f) {
        f("interactable", &UiButton::interactable);
    }

    // Heard while the subscription lives. Safe to call inside a click.
    Subscription AddListener(std::function<void()> listener);
    void RemoveAllListeners();
    // As if pressed: runs the listeners when the button is live and interactable.
    // Returns whether it did.
    bool Click();

    // Heard at every button's press, before its own listeners (the game's
    // press sound), while the subscription lives.
    static Subscription AddAnyClickListener(std::function<void(UiButton&)> listener);

    // The live button on the first active object with this name ("Retry").
    static UiButton* Find(std::string_view objectName);

    void OnEnable() override;
    void OnDisable() override;

private:
    bool IsHitAt(glm::vec2 screenPoint) const;

    Signal<> listeners_{"button click"};
    Subscription fingerDown_;
    Subscription fingerUp_;
    std::vector<int> pressedFingers_;
};

}  // namespace engine
