#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

// Keeps a world object (a decoration such as the top bar's pencil) over an
// interface element in every window: after each frame's moves the object
// goes m_Distance units in front of the main camera on the line through the
// centre of m_Spot's rectangle, and is scaled so that m_Size world units at
// scale 1 span the rectangle's shorter side. The interface lays the spot out
// with the rest of its bar, so the object never runs into its neighbours,
// whatever the window's shape. Without a spot, a camera or a rectangle it
// stays where it is.
class PinToUi : public engine::Component {
public:
    engine::ObjectRef m_Spot;
    float m_Distance = 11.0f;
    float m_Size = 1.0f;

    template <class F>
    static void Reflect(F& f) {
        f("m_Spot", &PinToUi::m_Spot);
        f("m_Distance", &PinToUi::m_Distance);
        f("m_Size", &PinToUi::m_Size);
    }

    void LateUpdate() override;
    // Moves and scales the object now.
    void Pin();
};
