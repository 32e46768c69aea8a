#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class UiText;
}

// Writes the level number into the label on its own object: every "#" of the
// label's text becomes the number, once, on the first frame.
class CurrentLevelNumber : public engine::Component {
public:
    engine::Ref<engine::UiText> m_TMPro;

    void Start() override;

    template <class F>
    static void Reflect(F&) {}
};
