#pragma once
#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

// Plays the audio source of a scene object: its own clip, from the start.
class AudioPlayer : public engine::Component {
public:
    // An object without an audio source, or no object, is left alone.
    void Play(engine::GameObject* audioObject);
};
