#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/gui/UiPlacement.h"
#include "engine/render/DrawLists.h"

namespace engine {

// Something the interface draws: an image or a text label. A graphic with
// raycastTarget takes pointer hits over its rectangle (buttons and the
// "finger over the interface" test).
class UiGraphic : public Component {
public:
    glm::vec4 color{1.0f};
    bool raycastTarget = true;

    // The screen rectangle it covers now.
    glm::vec4 screenRect() const;

    // Adds this frame's quads for the given placement.
    virtual void AppendQuads(std::vector<UiQuad>& out, const UiPlacement& placement) = 0;
};

}  // namespace engine
