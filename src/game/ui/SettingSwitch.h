#pragma once
#include "engine/core/Component.h"
#include "engine/core/Signal.h"

class GameController;

// An on/off switch of the settings panel kept in one of the game's stored
// settings. Its object's child 0 is the look of "on", child 1 the look of
// "off". It takes the game's setting on its first frame, and each flip writes
// the new state through to the stored setting. A button on the same object
// flips it.
class SettingSwitch : public engine::Component {
public:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void Toggle();

protected:
    // The switch's own copy of the state (its data field).
    virtual bool& state() = 0;
    virtual bool Stored(const GameController& gc) const = 0;
    virtual void Store(GameController& gc, bool on) const = 0;

private:
    void Show();
    // The click of the button on this object, heard while enabled.
    void ListenToButton();
    engine::Subscription click_;
};
