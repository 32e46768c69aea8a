#pragma once
#include "ui/SettingSwitch.h"

// The reduce-motion switch: on, the camera does not shake.
class MotionController : public SettingSwitch {
public:
    bool isReduceMotionOn = false;

    template <class F>
    static void Reflect(F&) {}

protected:
    bool& state() override { return isReduceMotionOn; }
    bool Stored(const GameController& gc) const override;
    void Store(GameController& gc, bool on) const override;
};
