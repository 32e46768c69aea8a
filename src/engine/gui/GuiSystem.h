#pragma once
#include <vector>

#include "engine/core/System.h"
#include "engine/render/DrawLists.h"

namespace engine {

// Fills DrawLists::Ui() with the interface in its Draw step, after
// LateUpdate, so the renderer (added after this system) draws this frame's
// layout. In headless runs it fills the list all the same, unless nothing
// draws (DrawLists::Drawn).
class GuiSystem : public System {
public:
    void Draw() override;

    // The current runtime's interface as quads, back to front.
    static void BuildQuads(std::vector<UiQuad>& out);
};

}  // namespace engine
