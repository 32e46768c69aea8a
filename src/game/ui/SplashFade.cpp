/*
 * Runs two coroutines side by side from Start: one waits and then loads scene 1, the other reads
 * that scene ahead during the wait.
 */
#include "ui/SplashFade.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/StartupTimeline.h"

void SplashFade::Start() {
    StartCoroutine(LoadGameAfterPause());
    StartCoroutine(PrepareGameScene());
}

engine::Routine SplashFade::LoadGameAfterPause() {
    co_await engine::WaitForSeconds{SPLASH_SCREEN_LOAD_TIME};
    runtime().LoadScene(1);
}

engine::Routine SplashFade::PrepareGameScene() {
    // After the splash's first frame, which is on screen by then.
    co_await engine::NextFrame{};
    // Index 1 exists only with two or more scenes listed.
    if (runtime().buildList().size() < 2) co_return;
    engine::StartupTimeline::Span span("game scene read ahead");
    engine::SceneLoader::Prefetch(runtime().buildList()[1]);
}
