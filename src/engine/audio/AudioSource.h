#pragma once
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioVoice.h"
#include "engine/core/Component.h"

namespace engine {

// Plays sounds from a scene object: one-shots that overlap whatever is
// playing, and a main clip (optionally looping) that is started and stopped.
// In data: {"type": "AudioSource", "clip": "RopeSnap", "loop": false,
// "volume": 1, "mute": false, "playOnAwake": false}.
class AudioSource : public Component {
public:
    template <class F>
    static void Reflect(F& f) {
        f("clip", &AudioSource::clip);
        f("loop", &AudioSource::loop);
        f("volume", &AudioSource::volume);
        f("mute", &AudioSource::mute);
        f("playOnAwake", &AudioSource::playOnAwake);
    }

    std::shared_ptr<const AudioClip> clip;  // the main clip
    bool loop = false;
    float volume = 1.0f;  // 0..1, for the main clip and every one-shot
    bool mute = false;    // heard at no volume; one-shots are still recorded
    bool playOnAwake = false;

    // Plays `oneShot` at volume * volumeScale on a channel of its own; never
    // interrupts the main clip or other one-shots.
    void PlayOneShot(const std::shared_ptr<const AudioClip>& oneShot, float volumeScale = 1.0f);
    // Starts the main clip from its beginning (restarts it if playing).
    void Play();
    void Stop();
    // The main clip is playing, by the game clock: until its length has passed,
    // or until stopped when looping.
    bool isPlaying() const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    float EffectiveVolume() const { return mute ? 0.0f : volume; }

    AudioVoice voice_;
    std::shared_ptr<const AudioClip> playing_;
    bool playingLoop_ = false;
    double startedAt_ = 0.0;
    float appliedVolume_ = 1.0f;
};

}  // namespace engine
