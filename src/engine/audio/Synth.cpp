/*
 * Renders sounds into a buffer of float samples whose length the constructor fixes. Tone and Noise
 * add to what is already there, so layers overlap freely and whatever runs past the end is cut
 * off. Normalize rescales only what has been mixed so far, so it belongs after the last layer. Pcm
 * then clamps and converts without changing the mix, and MakeClip wraps the result. Noise calls
 * share one generator, so their order affects the samples.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

float Wave(Waveform w, float phase) {  // phase in [0, 1)
    switch (w) {
        case Waveform::Sine: return std::sin(kTwoPi * phase);
        // Rises from -1 at phase 0 through 0 at 0.25 to 1 at 0.5, then falls back through 0 at
        // 0.75.
        case Waveform::Triangle: return phase < 0.5f ? 4.0f * phase - 1.0f : 3.0f - 4.0f * phase;
        case Waveform::Square: return phase < 0.5f ? 1.0f : -1.0f;
        case Waveform::Saw: return 2.0f * phase - 1.0f;
    }
    return 0.0f;
}

// Exponential glide from f0 to f1 as u goes from 0 to 1.
float Glide(float f0, float f1, float u) {
    // A ratio needs two positive ends; otherwise the glide is a straight line. From 200 to 800 Hz
    // the halfway point is 400, while from 0 to 100 it is 50.
    if (f0 <= 0.0f || f1 <= 0.0f) return f0 + (f1 - f0) * u;
    return f0 * std::pow(f1 / f0, std::clamp(u, 0.0f, 1.0f));
}
}  // namespace

// The length is computed from sampleRate_, which must therefore stay declared before mix_. A
// negative duration gives an empty buffer. Seed 0 becomes 1 because xorshift never leaves zero.
Synth::Synth(float seconds, int sampleRate, uint32_t seed)
    : sampleRate_(sampleRate > 0 ? sampleRate : AudioClip::kDefaultSampleRate),
      mix_(static_cast<size_t>(std::lround(std::max(0.0f, seconds) * static_cast<float>(sampleRate_))), 0.0f),
      noiseState_(seed ? seed : 1u) {}

float Synth::NextNoise() {
    // xorshift32: the same noise on every run.
    noiseState_ ^= noiseState_ << 13;
    noiseState_ ^= noiseState_ >> 17;
    noiseState_ ^= noiseState_ << 5;
    // The top 24 bits fit a float exactly; dividing by 2^23 gives [0, 2), shifted to [-1, 1).
    return static_cast<float>(noiseState_ >> 8) / static_cast<float>(1u << 23) - 1.0f;
}

void Synth::Tone(Waveform wave, float start, float hold, float f0, float f1, float amplitude, const Envelope& env) {
    const float rate = static_cast<float>(sampleRate_);
    const float end = env.End(hold);
    const auto first = static_cast<size_t>(std::max(0.0f, start) * rate);
    // Phase is accumulated step by step, not computed from t, so the wave stays continuous while
    // the pitch glides.
    float phase = 0.0f;
    for (size_t i = first; i < mix_.size(); ++i) {
        // With a negative start the note is joined part-way: a start of -0.1 makes sample 0 fall
        // at t = 0.1.
        const float t = static_cast<float>(i) / rate - start;
        if (t >= end) break;
        mix_[i] += amplitude * env.Level(t, hold) * Wave(wave, phase);
        phase += Glide(f0, f1, end > 0.0f ? t / end : 1.0f) / rate;
        phase -= std::floor(phase);
    }
}

void Synth::Noise(NoiseFilter filter, float start, float hold, float f0, float f1, float resonance, float amplitude,
                  const Envelope& env) {
    const float rate = static_cast<float>(sampleRate_);
    const float end = env.End(hold);
    // The floor of 0.5 keeps the damping at 2 or less and rules out a division by zero.
    const float damping = 1.0f / std::max(0.5f, resonance);
    const auto first = static_cast<size_t>(std::max(0.0f, start) * rate);
    // Chamberlin state-variable filter; stable for cutoffs well under a sixth of the rate.
    float low = 0.0f, band = 0.0f;
    for (size_t i = first; i < mix_.size(); ++i) {
        const float t = static_cast<float>(i) / rate - start;
        if (t >= end) break;
        // Caps the cutoff inside the filter's stable range: at 44100 samples a second, 6300 Hz.
        const float cutoff = std::min(Glide(f0, f1, end > 0.0f ? t / end : 1.0f), rate / 7.0f);
        const float f = 2.0f * std::sin(std::numbers::pi_v<float> * cutoff / rate);
        const float in = NextNoise();
        // The order matters: low uses the band of the previous sample, high uses the new low, and
        // band then uses the new high.
        low += f * band;
        const float high = in - low - damping * band;
        band += f * high;
        float out = 0.0f;
        switch (filter) {
            case NoiseFilter::LowPass: out = low; break;
            case NoiseFilter::BandPass: out = band; break;
            case NoiseFilter::HighPass: out = high; break;
        }
        mix_[i] += amplitude * env.Level(t, hold) * out;
    }
}

void Synth::Normalize(float peak) {
    float loudest = 0.0f;
    for (float s : mix_) loudest = std::max(loudest, std::fabs(s));
    // A silent or empty mix has no peak to scale by and is left as it is.
    if (loudest <= 0.0f) return;
    const float k = peak / loudest;
    for (float& s : mix_) s *= k;
}

std::vector<int16_t> Synth::Pcm() const {
    std::vector<int16_t> pcm(mix_.size());
    // Clamping comes before the conversion, since a louder sample would not fit 16 bits: 1.5
    // becomes 32767 and -1.5 becomes -32767.
    for (size_t i = 0; i < mix_.size(); ++i)
        pcm[i] = static_cast<int16_t>(std::lround(std::clamp(mix_[i], -1.0f, 1.0f) * 32767.0f));
    return pcm;
}

std::shared_ptr<AudioClip> Synth::MakeClip(std::string name) const {
    return std::make_shared<AudioClip>(std::move(name), Pcm(), sampleRate_);
}

}  // namespace engine
