#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class UiImage;
}

// The ink meter: the fraction of the level's ink left, shown as the fill of a
// bar, with three star markers placed at the level's star thresholds.
class InkBar : public engine::Component {
public:
    // The bar is treated as this wide, centred on its own origin.
    static constexpr float BAR_WIDTH = 500.0f;
    // At or below this fill no more ink may be drawn.
    static constexpr float MIN_FILL = 0.05f;

    engine::Ref<engine::UiImage> m_ImageProgress;
    engine::Ref<engine::UiImage> m_TankProgress;
    engine::ObjectRef m_Star1;
    engine::ObjectRef m_Star2;
    engine::ObjectRef m_Star3;

    void Start() override;
    // `length`: all the line drawn in this level so far, in world units.
    void RegisterInkLength(float length);
    bool CanDraw() const;
    float GetInkLeft() const;
    float inkLength() const { return m_InkLength; }

    template <class F>
    static void Reflect(F& f) {
        f("m_ImageProgress", &InkBar::m_ImageProgress);
        f("m_TankProgress", &InkBar::m_TankProgress);
        f("m_Star1", &InkBar::m_Star1);
        f("m_Star2", &InkBar::m_Star2);
        f("m_Star3", &InkBar::m_Star3);
    }

private:
    float m_InkLength = 0.0f;
};
