#pragma once
#include "engine/core/Component.h"

// The splash scene's hand-over: after a short pause, the game scene (build index 1).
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
};
