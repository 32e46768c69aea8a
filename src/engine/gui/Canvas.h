#pragma once
#include <array>
#include <glm/glm.hpp>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/EnumTraits.h"

namespace engine {

// The root of an interface layout covering the whole screen, or with
// fitSafeArea the screen without its safe-area insets (Screen::safeArea).
// Its children are laid out in reference pixels and scaled to the real
// screen. MatchWidthOrHeight: the scale follows the screen width (match 0),
// the height (match 1) or a blend of the two in between. Expand: the larger
// scale at which the whole reference resolution still fits, so the canvas is
// at least the reference resolution in both directions and an element laid
// out for it stays on screen at any shape. Canvases draw in ascending sort
// order (ties in creation order); a higher one is drawn over and hit before
// a lower one.
class Canvas : public Component {
public:
    enum class ScaleMode { MatchWidthOrHeight, Expand };

    glm::vec2 referenceResolution{540.0f, 960.0f};
    ScaleMode scaleMode = ScaleMode::MatchWidthOrHeight;
    float match = 0.0f;
    bool fitSafeArea = false;
    int sortOrder = 0;

    template <class F>
    static void Reflect(F& f) {
        f("referenceResolution", &Canvas::referenceResolution);
        f("scaleMode", &Canvas::scaleMode);
        f("match", &Canvas::match);
        f("fitSafeArea", &Canvas::fitSafeArea);
        f("sortOrder", &Canvas::sortOrder);
    }

    // The part of the screen the canvas covers: x, y, width, height in
    // window pixels from the top left.
    glm::vec4 screenRect() const;
    // Screen pixels per reference pixel for the current screen size.
    float scaleFactor() const;
    // The same for a canvas rectangle of `size` pixels.
    float ScaleFactorFor(glm::vec2 size) const;
    // The canvas in reference pixels: its screen rectangle's size divided by the scale.
    glm::vec2 size() const;
};

template <>
struct EnumTraits<Canvas::ScaleMode> {
    static constexpr std::array<std::string_view, 2> names{"MatchWidthOrHeight", "Expand"};
};

}  // namespace engine
