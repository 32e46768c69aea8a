#pragma once
#include "drawing/Ink.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class UiImage;
}

// The ink meter: owns the level's ink (budget, used, left) and draws the ink
// left as the fill of a bar, with three star markers placed at the level's
// star thresholds. The bar only shows the ink; every answer comes from the
// ink itself.
class InkBar : public engine::Component {
public:
    // The bar is treated as this wide, centred on its own origin.
    static constexpr float BAR_WIDTH = 500.0f;
    // At or below this much ink left no more may be drawn.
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
    // The fraction of ink left, 0 to 1.
    float GetInkLeft() const { return m_Ink.left; }
    const Ink& ink() const { return m_Ink; }
    float inkLength() const { return m_Ink.budget; }

    template <class F>
    static void Reflect(F& f) {
        f("m_ImageProgress", &InkBar::m_ImageProgress);
        f("m_TankProgress", &InkBar::m_TankProgress);
        f("m_Star1", &InkBar::m_Star1);
        f("m_Star2", &InkBar::m_Star2);
        f("m_Star3", &InkBar::m_Star3);
    }

private:
    // Sets the progress image's fill from the ink left.
    void ShowInk();

    // Full until the first report; the budget arrives on the first frame.
    Ink m_Ink;
};
