#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioVoice.h"

namespace engine {

// The game's own mixer: voices on numbered channels, each reading its clip's
// mono 16-bit samples where they are (no converted copy per clip), added at
// their volume into interleaved stereo float frames. Not thread-safe: the
// audio system calls it under the device's lock. The audio thread only
// mixes; samples a voice held are let go by the calls that take or stop its
// channel, so that the audio thread never frees memory.
class AudioMixer {
public:
    static constexpr int kMaxChannels = 64;
    static constexpr int kChannelStep = 8;  // channels added when all are busy

    AudioMixer(int channels, int deviceRate);

    // On a free channel, else on one more (up to kMaxChannels), else on the
    // channel whose sound started first. An empty voice for an empty clip.
    // `released` receives the samples the channel held before, for the
    // caller to let go of outside its lock.
    AudioVoice Start(const AudioClip& clip, float volume, bool loop,
                     std::shared_ptr<const std::vector<int16_t>>* released = nullptr);
    void Stop(AudioVoice voice, std::shared_ptr<const std::vector<int16_t>>* released = nullptr);
    void SetVolume(AudioVoice voice, float volume);
    bool IsSounding(AudioVoice voice) const;
    int channelCount() const { return static_cast<int>(channels_.size()); }
    int soundingChannels() const;

    // Fills `frames` stereo frames (2 * frames floats), clipped to [-1, 1].
    void Mix(float* out, size_t frames);

private:
    struct Channel {
        std::shared_ptr<const std::vector<int16_t>> samples;
        double position = 0.0;  // in the clip's samples
        double step = 1.0;      // clip samples a device frame
        float volume = 1.0f;
        bool loop = false;
        bool playing = false;
        uint64_t serial = 0;  // of the voice on this channel; 0 when none
    };
    int FreeChannel();

    std::vector<Channel> channels_;
    int deviceRate_;
    uint64_t nextSerial_ = 1;
};

}  // namespace engine
