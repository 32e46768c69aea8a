#pragma once
#include <glm/glm.hpp>
#include <string_view>

namespace engine {

// Pointer and axes for game code, read from the current input system (zero
// and up when there is none).
class Input {
public:
    // Screen pixels, origin top left: the last known position of finger 0 or
    // the mouse, current from the moment its event arrives.
    static glm::vec2 pointerPosition();
    // Screen pixels: the last known position of the given finger (0 is the
    // mouse), current from the moment its event arrives, like the pointer;
    // (0, 0) for a finger never seen.
    static glm::vec2 fingerPosition(int index);
    // Finger 0 (or the mouse button) is down, as of this frame's events.
    static bool IsPointerDown();
    // Finger 0 went down, or came up, in this frame's events.
    static bool WasPointerPressed();
    static bool WasPointerReleased();
    // "Horizontal" or "Vertical", -1..1: the arrow keys or W, A, S, D and a game
    // controller's left stick; 0 when none is held (headless runs: unless an
    // input script holds keys).
    static float GetAxis(std::string_view name);
};

}  // namespace engine
