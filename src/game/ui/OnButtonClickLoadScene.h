#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Signal.h"

// On an interface button: a click reloads the active scene. `SceneName` is
// kept for the editor; the click always reloads the scene that is active.
class OnButtonClickLoadScene : public engine::Component {
public:
    std::string SceneName;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnClick();

    template <class F>
    static void Reflect(F& f) {
        f("SceneName", &OnButtonClickLoadScene::SceneName);
    }

private:
    // The click of the button on this object, heard while enabled.
    void ListenToButton();
    engine::Subscription click_;
};
