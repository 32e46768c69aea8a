#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

// The root of an interface layout covering the whole screen. Its children are
// laid out in reference pixels and scaled to the real screen: the scale
// follows the screen width (match 0), the height (match 1) or a blend of the
// two in between. Canvases draw in ascending sort order (ties in creation
// order); a higher one is drawn over and hit before a lower one.
class Canvas : public Component {
public:
    glm::vec2 referenceResolution{540.0f, 960.0f};
    float match = 0.0f;
    int sortOrder = 0;

    template <class F>
    static void Reflect(F& f) {
        f("referenceResolution", &Canvas::referenceResolution);
        f("match", &Canvas::match);
        f("sortOrder", &Canvas::sortOrder);
    }

    // Screen pixels per reference pixel for the current screen size.
    float scaleFactor() const;
    // The canvas in reference pixels: the screen size divided by the scale.
    glm::vec2 size() const;
};

}  // namespace engine
