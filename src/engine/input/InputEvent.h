#pragma once
#include <glm/glm.hpp>

#include "engine/input/Key.h"

namespace engine {

// One input event as the window (or an input script) reports it: a finger
// (or the mouse, as finger 0) going down, moving or coming up, at a position
// in window pixels with the origin at the top left; an axis key going down
// or up (Key, with `key` and `held`); or a game controller's left stick
// moving (Stick, with `stick`: x to the right, y up, each -1..1).
struct InputEvent {
    enum class Type { Down, Move, Up, Key, Stick };
    Type type = Type::Down;
    int finger = 0;
    glm::vec2 screen{0.0f};
    bool fromMouse = false;
    engine::Key key = engine::Key::Left;
    bool held = false;
    glm::vec2 stick{0.0f};
};

}  // namespace engine
