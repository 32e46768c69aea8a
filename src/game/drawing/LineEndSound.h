#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "presentation/AudioPlayer.h"

// The sketch pad's pen lift: each time the pointer's button comes up, the
// audio player plays the sound object's own clip from the start.
class LineEndSound : public engine::Component {
public:
    engine::Ref<AudioPlayer> m_Player;
    engine::ObjectRef m_Sound;  // an object with an audio source

    void Update() override;

    template <class F>
    static void Reflect(F& f) {
        f("m_Player", &LineEndSound::m_Player);
        f("m_Sound", &LineEndSound::m_Sound);
    }
};
