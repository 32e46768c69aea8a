#pragma once
#include "engine/core/Component.h"
#include "engine/core/Signal.h"

// The anonymous-stats switch: off, the stats services write and keep nothing. Its object's
// child 0 is the look of "on", child 1 the look of "off". It takes the game's
// setting on its first frame, and each flip writes the new state through to
// the stored setting. A button on the same object flips it.
class StatsController : public engine::Component {
public:
    bool isStatsOn = true;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void Toggle();

    template <class F>
    static void Reflect(F&) {}

private:
    void Show() const;
    // The click of the button on this object, heard while enabled.
    void ListenToButton();
    engine::Subscription click_;
};
