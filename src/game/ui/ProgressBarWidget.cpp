/*
 * Keeps a percentage in range and hands the image its fill as a fraction, so 25 becomes 0.25.
 */
#include "ui/ProgressBarWidget.h"

#include <algorithm>
#include <cmath>

#include "engine/gui/UiImage.h"

void ProgressBarWidget::SetValue(float percent) {
    m_Value = std::isfinite(percent) ? std::clamp(percent, 0.0f, 100.0f) : 0.0f;
    Show();
}

// The reflected value goes through the same clamp before it is shown.
void ProgressBarWidget::Start() { SetValue(m_Value); }

void ProgressBarWidget::Show() const {
    if (engine::UiImage* fill = m_Fill.get()) fill->SetFillAmount(m_Value / 100.0f);
}
