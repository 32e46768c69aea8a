#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Signal.h"

// A button that goes to another scene of the build list, named by its file
// ("map", "game"). The UiButton on the same object presses it.
class SceneButton : public engine::Component {
public:
    std::string scene = "map";

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    // Loads the scene; false (and an error logged) when the build list lacks it.
    bool Press();

    template <class F>
    static void Reflect(F& f) {
        f("scene", &SceneButton::scene);
    }

private:
    void Listen();
    engine::Subscription click_;
};
