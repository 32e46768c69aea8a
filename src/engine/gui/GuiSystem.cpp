/*
 * Rebuilds the interface's quad list from nothing at each Draw by walking the layout of the
 * current runtime.
 */
#include "engine/gui/GuiSystem.h"

#include "engine/core/Runtime.h"
#include "engine/gui/UiGraphic.h"
#include "engine/gui/UiLayout.h"

namespace engine {

void GuiSystem::Draw() {
    auto& list = DrawLists::Ui();
    // Cleared before the check, so a frame that nothing draws keeps no old quads.
    list.clear();
    if (DrawLists::Drawn()) BuildQuads(list);
}

void GuiSystem::BuildQuads(std::vector<UiQuad>& out) {
    Runtime* rt = Runtime::Current();
    if (!rt) return;
    // Graphics append at the end, so the order of the visit becomes the order of drawing.
    UiLayout::Visit(*rt, [&](UiGraphic& g, const UiPlacement& p) { g.AppendQuads(out, p); });
}

}  // namespace engine
