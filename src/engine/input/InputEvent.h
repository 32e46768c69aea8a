#pragma once
#include <glm/glm.hpp>

namespace engine {

// One pointer event as the window (or an input script) reports it: a finger
// (or the mouse, as finger 0) going down, moving or coming up, at a position
// in window pixels with the origin at the top left.
struct InputEvent {
    enum class Type { Down, Move, Up };
    Type type = Type::Down;
    int finger = 0;
    glm::vec2 screen{0.0f};
    bool fromMouse = false;
};

}  // namespace engine
