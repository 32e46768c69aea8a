/*
 * Each frame steps the shown value towards its target and passes it to the bar widget as a
 * percentage, so the setters only change what later frames work from.
 */
#include "ui/LevelProgressBar.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "ui/ProgressBarWidget.h"

void LevelProgressBar::SetDenominator(float value) { denominator = value; }

void LevelProgressBar::IncrementNumeratorBy(float value) { numeratorTarget = numerator + value; }

void LevelProgressBar::SetNumerator(float value) { numeratorTarget = value; }

void LevelProgressBar::Start() {
    if (engine::GameObject* holder = progressBarObj.get()) barWidget = holder->GetComponent<ProgressBarWidget>();
    if (ProgressBarWidget* bar = barWidget.get()) bar->SetValue(0.0f);
}

void LevelProgressBar::Update() {
    // From 4 towards 27 the frames give 14, 24 and 27: min and max stop the step at the target.
    if (numerator < numeratorTarget)
        numerator = std::min(numerator + MAX_STEP_PER_FRAME, numeratorTarget);
    else
        numerator = std::max(numerator - MAX_STEP_PER_FRAME, numeratorTarget);
    // A full scale of 0 gives no share: the widget shows 0 for it.
    if (ProgressBarWidget* bar = barWidget.get()) bar->SetValue(numerator / denominator * 100.0f);
}
