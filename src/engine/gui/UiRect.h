#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

// The rectangle of an interface element, laid out in its parent's rectangle
// (or the canvas) the way a rect transform is: in reference pixels with y
// pointing up and (0, 0) at the parent's bottom left. The anchors are
// fractions of the parent; the element's size is the anchors' span plus
// sizeDelta; the pivot (a fraction of the element) sits at the anchors'
// pivot point moved by anchoredPosition. The object's transform scale (x, y)
// scales the element and its children about the pivot; its transform position
// and rotation are not used. An element without a UiRect fills its parent.
class UiRect : public Component {
public:
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f};

    template <class F>
    static void Reflect(F& f) {
        f("anchorMin", &UiRect::anchorMin);
        f("anchorMax", &UiRect::anchorMax);
        f("pivot", &UiRect::pivot);
        f("anchoredPosition", &UiRect::anchoredPosition);
        f("sizeDelta", &UiRect::sizeDelta);
    }

    // x, y, width, height in screen pixels, origin top left, as laid out now.
    glm::vec4 screenRect() const;
    bool ContainsScreenPoint(glm::vec2 point) const;

    // Half-open test of a screen rectangle (x, y, width, height).
    static bool Contains(const glm::vec4& rect, glm::vec2 point);
};

}  // namespace engine
