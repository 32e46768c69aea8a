#pragma once
#include "engine/core/Component.h"

// Sits on a no-win zone (a trigger tagged "NoWinZone"): when a head's own
// collision shape enters the zone, the scene's help bubble shows its curse.
// Every entry counts; the level goes on.
class NoWinZoneHelp : public engine::Component {
public:
    template <class F>
    static void Reflect(F&) {}

    void OnTriggerEnter(engine::Collider& other) override;
};
