#pragma once
#include <optional>

#include "app/InputScript.h"

namespace engine {
class InputSystem;
}  // namespace engine

// Plays an input script into the input system at fixed frame times: before
// each frame, every action due by that frame's time (counted from the game
// scene's first frame, as the run record keeps it) is pushed, world positions
// through the main camera.
class ScriptPlayer {
public:
    explicit ScriptPlayer(InputScript script) : script_(std::move(script)) {}

    // Call before each frame of dt seconds, with the seconds since the game
    // scene's first frame (nothing before it ran).
    void BeforeFrame(engine::InputSystem& input, double dt, std::optional<double> sceneTime);

private:
    InputScript script_;
    size_t next_ = 0;
    glm::vec2 lastScreen_{0.0f};
};
