/*
 * Finds the graphic under a pointer by walking the laid-out interface in draw order.
 */
#include "engine/gui/UiRaycaster.h"

#include "engine/core/Runtime.h"
#include "engine/gui/UiGraphic.h"
#include "engine/gui/UiLayout.h"
#include "engine/gui/UiRect.h"

namespace engine {

UiGraphic* UiRaycaster::Raycast(glm::vec2 point) {
    Runtime* rt = Runtime::Current();
    if (!rt) return nullptr;
    UiGraphic* top = nullptr;
    UiLayout::Visit(*rt, [&](UiGraphic& g, const UiPlacement& p) {
        // Later graphics are drawn on top, so a later hit replaces an earlier one.
        if (g.raycastTarget && UiRect::Contains(p.rect, point)) top = &g;
    });
    return top;
}

}  // namespace engine
