#pragma once
#include "engine/core/Component.h"

// The background music: the looping main clip of the audio source on its own
// object plays while both the sound switch and the music switch are on, and
// stops as soon as either is off (looked at every frame). It lives with the
// sound manager, so the loop runs on across level loads.
class MusicPlayer : public engine::Component {
public:
    void Update() override;
    void OnDisable() override;

    bool IsPlaying() const;

    template <class F>
    static void Reflect(F&) {}
};
