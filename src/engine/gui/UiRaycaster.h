#pragma once
#include <glm/glm.hpp>

namespace engine {

class UiGraphic;

// Pointer hits on the interface of the current runtime: the topmost live
// graphic with raycastTarget whose rectangle holds the point (the last one
// drawn), searched over the live objects at the moment of the call.
class UiRaycaster {
public:
    // Screen pixels, origin top left. Null when nothing takes the hit.
    static UiGraphic* Raycast(glm::vec2 screenPoint);
    static bool IsOverGui(glm::vec2 screenPoint) { return Raycast(screenPoint) != nullptr; }
};

}  // namespace engine
