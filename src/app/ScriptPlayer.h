#pragma once
#include <optional>

#include "app/InputScript.h"

namespace engine {
class InputSystem;
class Runtime;
}  // namespace engine

// Plays an input script into the input system at fixed frame times: before
// each frame, every action due by that frame's time (counted from the game
// scene's first frame) is pushed, world positions through the main camera.
class ScriptPlayer {
public:
    explicit ScriptPlayer(InputScript script) : script_(std::move(script)) {}

    // Call after each frame; notes when the game scene first ran.
    void AfterFrame(const engine::Runtime& rt);
    // Call before each frame of dt seconds.
    void BeforeFrame(engine::InputSystem& input, double dt);
    // Seconds since the game scene's first frame, or nothing before it.
    std::optional<double> sceneTime() const;

private:
    InputScript script_;
    size_t next_ = 0;
    std::optional<double> sceneStart_;
    glm::vec2 lastScreen_{0.0f};
};
