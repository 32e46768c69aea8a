#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class UiImage;
}

// A progress bar: a value in percent (0 to 100) shown as the fill of an image.
class ProgressBarWidget : public engine::Component {
public:
    engine::Ref<engine::UiImage> m_Fill;

    float value() const { return m_Value; }
    // Kept within 0 to 100; a value that is not a number counts as 0.
    void SetValue(float percent);

    void Start() override;

    template <class F>
    static void Reflect(F& f) {
        f("m_Fill", &ProgressBarWidget::m_Fill);
        f("m_Value", &ProgressBarWidget::m_Value);
    }

private:
    void Show() const;
    float m_Value = 0.0f;
};
