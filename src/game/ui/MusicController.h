#pragma once
#include "ui/SettingSwitch.h"

// The music switch: off, the background loop stops (the sound switch
// silences it as well).
class MusicController : public SettingSwitch {
public:
    bool isMusicOn = true;

    template <class F>
    static void Reflect(F&) {}

protected:
    bool& state() override { return isMusicOn; }
    bool Stored(const GameController& gc) const override;
    void Store(GameController& gc, bool on) const override;
};
