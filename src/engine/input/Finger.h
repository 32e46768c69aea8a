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
    int scene = 0;         // the scene load the press began in (Runtime::sceneInstance)
    bool claimed = false;  // an interface element has taken this press (Fingers::Claim)
    bool pressedOverGui = false;  // it went down over the interface

    // Whether the finger is over an interface element that takes pointer hits.
    // The interface layer sits above input and hands its hit test in when its
    // components are registered; with no interface there is nothing to be over.
    bool IsOverGui() const;
    // The same test at any screen point.
    static bool IsOverGuiAt(glm::vec2 screenPoint);
    using GuiHitTest = bool (*)(glm::vec2 screenPoint);
    static void SetGuiHitTest(GuiHitTest test);
};

}  // namespace engine
