#pragma once
#include <array>
#include <glm/glm.hpp>

#include "engine/input/Key.h"

namespace engine {

// The "Horizontal" and "Vertical" axes from the keys held and a game
// controller's left stick. Each key counts 1 (Right or D, Up or W) or -1
// (Left or A, Down or S); opposite keys cancel. The stick adds its own
// deflection once it is out of its dead zone; the sum is held to -1..1.
class KeyAxes {
public:
    // A stick nearer its centre than this (in each axis) counts as at rest.
    static constexpr float kStickDeadZone = 0.15f;

    void SetKey(Key key, bool held);
    bool held(Key key) const { return held_[static_cast<size_t>(key)]; }
    // x to the right, y up, each -1..1.
    void SetStick(glm::vec2 stick);
    // Every key up, the stick at rest (the window lost focus).
    void Clear();

    float horizontal() const;
    float vertical() const;

private:
    std::array<bool, kKeyCount> held_{};
    glm::vec2 stick_{0.0f};
};

}  // namespace engine
