#pragma once
#include <glm/glm.hpp>

namespace engine {

// A finger on the screen (the mouse is finger 0), as finger events report it.
// Positions are screen pixels with the origin at the top left.
struct Finger {
    int index = 0;
    glm::vec2 screenPosition{0.0f};
    glm::vec2 startScreenPosition{0.0f};  // where it went down
    double downTime = 0.0;                // unscaled time of the frame it went down
    bool fromMouse = false;

    // Whether the finger is over an interface element that takes pointer hits.
    bool IsOverGui() const;
};

}  // namespace engine
