#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

// Keeps an interface element over a point of the world: after each frame's
// moves, the element's pivot goes to where the main camera sees m_Target,
// moved by m_ScreenOffset reference pixels. The element is anchored to the
// bottom left of its canvas for this, and kept whole inside the canvas.
// Without a target, a camera or a canvas it stays where it is.
class UiWorldAnchor : public engine::Component {
public:
    engine::ObjectRef m_Target;
    glm::vec2 m_ScreenOffset{0.0f};

    template <class F>
    static void Reflect(F& f) {
        f("m_Target", &UiWorldAnchor::m_Target);
        f("m_ScreenOffset", &UiWorldAnchor::m_ScreenOffset);
    }

    void OnEnable() override;
    void LateUpdate() override;
    // Moves the element now.
    void Pin();
};
