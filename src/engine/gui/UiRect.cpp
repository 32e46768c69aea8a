/*
 * Reads an element's rectangle from the layout and tests points against it.
 */
#include "engine/gui/UiRect.h"

#include "engine/gui/UiLayout.h"

namespace engine {

glm::vec4 UiRect::screenRect() const { return UiLayout::PlacementOf(gameObject()).rect; }

bool UiRect::ContainsScreenPoint(glm::vec2 point) const { return Contains(screenRect(), point); }

bool UiRect::Contains(const glm::vec4& r, glm::vec2 p) {
    // With x 0 and width 10, 0 is inside and 10 is not.
    return r.z > 0.0f && r.w > 0.0f && p.x >= r.x && p.x < r.x + r.z && p.y >= r.y && p.y < r.y + r.w;
}

}  // namespace engine
