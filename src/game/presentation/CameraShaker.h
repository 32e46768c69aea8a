#pragma once
#include <mutex>

#include "engine/core/Component.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class GameObject;
}

// Shakes a camera's picture, one shake at a time: a request while a shake is
// still running is dropped, not queued or extended. The shake moves only the
// drawn view (the camera's view offset), never the camera's object, so the
// pointer, physics and every result stay as they are, and the view ends
// exactly where it was. Every shake started is recorded under "shakes".
class CameraShaker : public engine::Component {
public:
    // The shake of a hard impact: a rock striking a body, a heavy piece landing.
    static constexpr float IMPACT_DURATION = 0.35f;
    static constexpr float IMPACT_STRENGTH = 0.25f;  // world units
    static constexpr int IMPACT_VIBRATO = 14;

    engine::TweenHandle shakeAnimation;

    // Starts a shake of the camera on `cameraObject` for `duration` seconds,
    // at most `strength` world units across and up the screen, through
    // `vibrato` shakes a second, fading out, unless one is still playing.
    void shake(engine::GameObject* cameraObject, float duration, float strength, int vibrato);
    bool isShaking() const { return shakeAnimation.IsPlaying(); }

    // The impact shake on the main camera's shaker, unless the player turned
    // on reduce motion; nothing when the main camera has no shaker.
    static void ShakeForImpact();

    // A running shake ends at once, the view back where it was.
    void OnDisable() override;

    template <class F>
    static void Reflect(F&) {}

private:
    std::mutex syncLock;
};
