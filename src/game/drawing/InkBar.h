#pragma once
#include <glm/glm.hpp>

#include "drawing/Ink.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class UiImage;
}

// The ink meter: owns the level's ink (budget, used, left) and draws the ink
// left as the fill of a bar, with three star markers placed at the level's
// star thresholds. A marker is lit while the ink left still earns its star
// and dims once the ink has drained to its threshold. The bar only shows the
// ink; every answer comes from the ink itself.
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
    // Whether star marker k (0 to 2) is lit: the ink left is above its threshold.
    bool IsStarMarkLit(int k) const;
    // A dimmed marker keeps this share of its colour's alpha, greyed.
    static constexpr float DIM_ALPHA = 0.35f;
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
    // Sets the progress image's fill and the star markers from the ink left.
    void ShowInk();

    struct Mark {
        float threshold = -1.0f;  // none: below any fill, always lit
        glm::vec4 litColor{1.0f};
    };
    Mark m_Marks[3];

    // Full until the first report; the budget arrives on the first frame.
    Ink m_Ink;
};
