#pragma once
#include <glm/glm.hpp>

namespace engine {

class Canvas;

// Where an interface element lands on the screen this frame.
struct UiPlacement {
    glm::vec4 rect{0.0f};         // x, y, width, height in screen pixels, origin top left
    float canvasScale = 1.0f;     // screen pixels per reference pixel of its canvas
    glm::vec2 scale{1.0f};        // product of the transform scales from the canvas down
    const Canvas* canvas = nullptr;  // null: not under a canvas (never drawn)
};

}  // namespace engine
