#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class ProgressBarWidget;

// Moves a progress bar towards a value that other code sets: the value shown
// (numerator) steps towards its target by at most 10 a frame, and the bar
// shows it as a share of the full-scale value (denominator).
class LevelProgressBar : public engine::Component {
public:
    static constexpr float MAX_STEP_PER_FRAME = 10.0f;

    engine::ObjectRef progressBarObj;
    engine::Ref<ProgressBarWidget> barWidget;
    float denominator = 1.0f;
    float numerator = 0.0f;
    float numeratorTarget = 0.0f;

    void SetDenominator(float denominator);
    void IncrementNumeratorBy(float value);
    void SetNumerator(float value);

    void Start() override;
    void Update() override;

    template <class F>
    static void Reflect(F& f) {
        f("progressBarObj", &LevelProgressBar::progressBarObj);
        f("denominator", &LevelProgressBar::denominator);
        f("numerator", &LevelProgressBar::numerator);
        f("numeratorTarget", &LevelProgressBar::numeratorTarget);
    }
};
