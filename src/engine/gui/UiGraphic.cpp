/*
 * Answers where a graphic is on screen by running the layout for its object.
 */
#include "engine/gui/UiGraphic.h"

#include "engine/gui/UiLayout.h"

namespace engine {

glm::vec4 UiGraphic::screenRect() const { return UiLayout::PlacementOf(gameObject()).rect; }

}  // namespace engine
