#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Envelope.h"

namespace engine {

enum class Waveform { Sine, Triangle, Square, Saw };
enum class NoiseFilter { LowPass, BandPass, HighPass };

// The game's tiny synthesiser: a buffer of a fixed length that oscillators
// and filtered noise are mixed into, then scaled and turned into a clip.
// Deterministic: the noise comes from a seeded generator.
class Synth {
public:
    explicit Synth(float seconds, int sampleRate = AudioClip::kDefaultSampleRate, uint32_t seed = 1);

    // An oscillator note from `start` seconds, held `hold` seconds, its
    // pitch gliding exponentially from f0 to f1 Hz over hold + release.
    void Tone(Waveform wave, float start, float hold, float f0, float f1, float amplitude, const Envelope& env);
    // White noise through a resonant filter whose cutoff glides from f0 to f1 Hz.
    void Noise(NoiseFilter filter, float start, float hold, float f0, float f1, float resonance, float amplitude,
               const Envelope& env);
    // Scales the mix so that its loudest sample is `peak` of full scale.
    void Normalize(float peak);

    int sampleRate() const { return sampleRate_; }
    const std::vector<float>& mix() const { return mix_; }
    std::shared_ptr<AudioClip> MakeClip(std::string name) const;
    // The mix as 16-bit samples, clipped to full scale.
    std::vector<int16_t> Pcm() const;

private:
    float NextNoise();

    int sampleRate_;
    std::vector<float> mix_;
    uint32_t noiseState_;
};

}  // namespace engine
