#pragma once
#include "engine/core/Component.h"

// The splash scene's hand-over: after a short pause, the game scene (build
// index 1). The frames of the pause are idle: once the splash is on screen,
// the game scene's data files and templates are read ahead into the asset
// caches, so that loading it at the end of the pause is quick.
class SplashFade : public engine::Component {
public:
    float SPLASH_SCREEN_LOAD_TIME = 0.5f;

    void Start() override;

    template <class F>
    static void Reflect(F& f) {
        f("SPLASH_SCREEN_LOAD_TIME", &SplashFade::SPLASH_SCREEN_LOAD_TIME);
    }

private:
    engine::Routine LoadGameAfterPause();
    engine::Routine PrepareGameScene();
};
