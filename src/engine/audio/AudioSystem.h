#pragma once
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioVoice.h"

namespace engine {

// The audio device, through SDL's audio and a mixer of our own: clips play on
// mixing channels, so one-shots overlap, each read from the clip's own
// samples (no copy per clip). When no device can be opened (headless runs, CI), or when
// asked not to open one, it runs silent: everything works and nothing is
// heard. Owned by the application; one is current at a time.
class AudioSystem {
public:
    struct Options {
        bool openDevice = true;
        std::string driver;  // an SDL audio driver ("dummy"); empty: SDL's choice
        int channels = 16;   // mixing channels to start with; more are added when all are busy
    };

    AudioSystem();
    explicit AudioSystem(const Options& options);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    static AudioSystem* Current();

    // Opens the device now if it is not open yet (Options::openDevice false
    // at construction lets a window show its first frame before the sound
    // drivers are probed). Voices started before are silent.
    void OpenDevice(const Options& options);

    bool deviceOpen() const;
    int channelCount() const;

    // A one-shot: recorded for the run summary (category "sounds": name and
    // game time) in every mode, heard on a free channel when a device is open.
    // Works with no audio system at all (silent). Null clips are ignored.
    static AudioVoice PlayOneShot(const std::shared_ptr<const AudioClip>& clip, float volume = 1.0f);

    // Plays without recording; an empty voice in silent mode.
    AudioVoice Start(const AudioClip& clip, float volume, bool loop);
    void Stop(AudioVoice voice);
    void SetVolume(AudioVoice voice, float volume);
    // Whether the device is still playing this voice.
    bool IsSounding(AudioVoice voice) const;
    // Channels playing anything now.
    int soundingChannels() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
