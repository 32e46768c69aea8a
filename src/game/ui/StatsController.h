#pragma once
#include "ui/SettingSwitch.h"

// The anonymous-stats switch: off, the stats services write and keep nothing.
class StatsController : public SettingSwitch {
public:
    bool isStatsOn = true;

    template <class F>
    static void Reflect(F&) {}

protected:
    bool& state() override { return isStatsOn; }
    bool Stored(const GameController& gc) const override;
    void Store(GameController& gc, bool on) const override;
};
