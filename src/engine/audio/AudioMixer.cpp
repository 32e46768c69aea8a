/*
 * Mixes voices by stepping a fractional read position through each playing channel's samples and
 * summing into a stereo buffer. Start picks a channel, stamps it with a fresh serial and returns
 * both as the voice. Stop and SetVolume ignore a voice whose channel another sound has taken,
 * because its serial no longer matches.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>

namespace engine {

AudioMixer::AudioMixer(int channels, int deviceRate)
    : channels_(static_cast<size_t>(std::clamp(channels, 1, kMaxChannels))), deviceRate_(std::max(deviceRate, 1)) {}

int AudioMixer::FreeChannel() {
    for (size_t i = 0; i < channels_.size(); ++i)
        if (!channels_[i].playing) return static_cast<int>(i);
    const size_t have = channels_.size();
    if (have < static_cast<size_t>(kMaxChannels)) {
        // Growing from 16 gives 24 channels and returns index 16, the first new one. The vector
        // may move, so no Channel reference may be held across this call.
        channels_.resize(std::min<size_t>(kMaxChannels, have + kChannelStep));
        return static_cast<int>(have);
    }
    // Every channel is busy here, so the lowest serial marks the sound that started first.
    size_t oldest = 0;
    for (size_t i = 1; i < channels_.size(); ++i)
        if (channels_[i].serial < channels_[oldest].serial) oldest = i;
    return static_cast<int>(oldest);
}

AudioVoice AudioMixer::Start(const AudioClip& clip, float volume, bool loop,
                             std::shared_ptr<const std::vector<int16_t>>* released) {
    auto samples = clip.sharedSamples();
    if (!samples || samples->empty()) return {};
    const int ch = FreeChannel();
    Channel& c = channels_[static_cast<size_t>(ch)];
    if (released) *released = std::move(c.samples);
    c.samples = std::move(samples);
    c.position = 0.0;
    // A 22050 Hz clip on a 44100 Hz device steps by 0.5, so each sample serves two frames.
    c.step = static_cast<double>(clip.sampleRate()) / static_cast<double>(deviceRate_);
    c.volume = std::clamp(volume, 0.0f, 1.0f);
    c.loop = loop;
    c.playing = true;
    c.serial = nextSerial_++;
    return {ch, c.serial};
}

void AudioMixer::Stop(AudioVoice voice, std::shared_ptr<const std::vector<int16_t>>* released) {
    if (!IsSounding(voice)) return;
    Channel& c = channels_[static_cast<size_t>(voice.channel)];
    c.playing = false;
    c.serial = 0;
    if (released) *released = std::move(c.samples);
}

void AudioMixer::SetVolume(AudioVoice voice, float volume) {
    if (IsSounding(voice)) channels_[static_cast<size_t>(voice.channel)].volume = std::clamp(volume, 0.0f, 1.0f);
}

bool AudioMixer::IsSounding(AudioVoice voice) const {
    if (!voice || voice.channel >= static_cast<int>(channels_.size())) return false;
    const Channel& c = channels_[static_cast<size_t>(voice.channel)];
    // A sound that ran out keeps its serial, so the playing flag must be checked too.
    return c.serial == voice.serial && c.playing;
}

int AudioMixer::soundingChannels() const {
    return static_cast<int>(
        std::count_if(channels_.begin(), channels_.end(), [](const Channel& c) { return c.playing; }));
}

void AudioMixer::Mix(float* out, size_t frames) {
    std::fill(out, out + 2 * frames, 0.0f);
    for (Channel& c : channels_) {
        if (!c.playing) continue;
        const std::vector<int16_t>& pcm = *c.samples;
        const double length = static_cast<double>(pcm.size());
        const float gain = c.volume / 32768.0f;
        for (size_t f = 0; f < frames; ++f) {
            if (c.position >= length) {
                if (!c.loop) {
                    c.playing = false;
                    break;
                }
                // Subtracting instead of zeroing keeps the fraction: 100.5 in a 100-sample clip
                // resumes at 0.5, so the loop doesn't drift.
                c.position -= length;
            }
            const float v = gain * static_cast<float>(pcm[static_cast<size_t>(c.position)]);
            out[2 * f] += v;
            out[2 * f + 1] += v;
            c.position += c.step;
        }
    }
    // Clamped after the whole sum, so voices of opposite sign can cancel first; 0.75 + 0.75 comes
    // out as 1.
    for (size_t i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace engine
