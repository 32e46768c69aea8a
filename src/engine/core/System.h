#pragma once
#include <nlohmann/json_fwd.hpp>

namespace engine {

// An engine layer that takes part in the frame: physics steps, input pumps,
// tweens, the renderer. Systems are owned by the application, not the runtime.
class System {
public:
    virtual ~System() = default;
    // The new scene's settings block (fixed step, physics, render) before its objects are created.
    virtual void OnSceneSettings(const nlohmann::json&) {}
    // One physics step of dt seconds, with its reports delivered after it.
    virtual void FixedStep(float) {}
    // The frame's fixed steps are over and at least one ran: the last step's
    // results and reports are in place. Once a frame, before finger events.
    virtual void AfterFixedSteps() {}
    // Finger and pointer events of this frame, before Update.
    virtual void BeforeUpdate() {}
    // After Update: tweens.
    virtual void AfterUpdate() {}
    virtual void Draw() {}
    // The runtime it was added to is going away; its objects are already gone.
    virtual void OnRuntimeDestroyed() {}
};

}  // namespace engine
