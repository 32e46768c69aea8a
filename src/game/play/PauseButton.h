#pragma once
#include "engine/core/Component.h"
#include <string>

#include "engine/core/Signal.h"

// A button of the pause controls: "Pause" (the HUD's pause button), "Resume"
// (the pause panel's), or "Settings" (the pause panel's: closes the panel
// and opens the settings). The UiButton on the same object presses it.
class PauseButton : public engine::Component {
public:
    std::string action = "Pause";

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Press();

    template <class F>
    static void Reflect(F& f) {
        f("action", &PauseButton::action);
    }

private:
    void Listen();
    engine::Subscription click_;
};
