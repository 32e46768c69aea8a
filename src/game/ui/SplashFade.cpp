#include "ui/SplashFade.h"

#include "engine/core/Runtime.h"

void SplashFade::Start() { StartCoroutine(LoadGameAfterPause()); }

engine::Routine SplashFade::LoadGameAfterPause() {
    co_await engine::WaitForSeconds{SPLASH_SCREEN_LOAD_TIME};
    runtime().LoadScene(1);
}
