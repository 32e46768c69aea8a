/*
 * Runs one tween at a time that writes an offset into a camera's viewOffset. ShakeForImpact finds
 * the main camera's shaker and hands the fixed impact values to shake; OnDisable ends the tween.
 * Both shake and OnDisable change shakeAnimation, so both take syncLock.
 */
#include "presentation/CameraShaker.h"

#include "engine/core/GameObject.h"
#include "engine/core/Recorder.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "levels/GameController.h"

void CameraShaker::shake(engine::GameObject* cameraObject, float duration, float strength, int vibrato) {
    std::lock_guard<std::mutex> hold(syncLock);
    engine::Camera* camera = cameraObject ? cameraObject->GetComponent<engine::Camera>() : nullptr;
    if (!camera) return;
    if (shakeAnimation.IsPlaying()) return;
    // The callback holds a Ref and tests it at each step, so that a camera gone in mid-shake is
    // skipped.
    const engine::Ref<engine::Camera> target(camera);
    shakeAnimation = engine::Tween::ShakeOffset(
                         duration, glm::vec3(strength, strength, 0.0f),
                         [target](const glm::vec3& offset) {
                             if (engine::Camera* c = target.get()) c->viewOffset = offset;
                         },
                         vibrato, /*randomness=*/0.0f, /*fadeOut=*/true)
                         .SetTarget(cameraObject->ref());
    // A tween that did not become active leaves no record.
    if (shakeAnimation.IsActive())
        engine::Recorder::Record("shakes", {{"time", engine::Time::time()},
                                            {"camera", cameraObject->name()},
                                            {"duration", duration},
                                            {"strength", strength}});
}

void CameraShaker::ShakeForImpact() {
    // With no recorded GameController the shake goes ahead.
    if (const GameController* gc = GameController::RecordedInstance(); gc && gc->reduceMotion) return;
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    auto* shaker = camera->gameObject().GetComponent<CameraShaker>();
    if (!shaker || !shaker->isActiveAndEnabled()) return;
    shaker->shake(&camera->gameObject(), IMPACT_DURATION, IMPACT_STRENGTH, IMPACT_VIBRATO);
}

void CameraShaker::OnDisable() {
    std::lock_guard<std::mutex> hold(syncLock);
    // Completing the tween brings the view back instead of leaving it displaced. syncLock is not
    // recursive, so nothing run by Kill may call shake.
    shakeAnimation.Kill(/*complete=*/true);
    shakeAnimation = {};
}
