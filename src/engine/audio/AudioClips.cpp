#include "engine/audio/AudioClips.h"

#include <functional>
#include <map>

#include "engine/audio/Synth.h"

namespace engine {

namespace {
constexpr float kPeak = 0.8f;  // headroom: overlapping one-shots are mixed by the device

// A knife stroke: a band of noise sweeping up, swelling then fading.
std::shared_ptr<AudioClip> Slice() {
    Synth s(0.25f, AudioClip::kDefaultSampleRate, 11);
    s.Noise(NoiseFilter::BandPass, 0.0f, 0.25f, 600.0f, 5000.0f, 1.8f, 1.0f, {0.07f, 0.18f, 0.0f, 0.0f});
    s.Noise(NoiseFilter::HighPass, 0.05f, 0.2f, 4000.0f, 6000.0f, 0.7f, 0.05f, {0.08f, 0.12f, 0.0f, 0.0f});
    s.Normalize(kPeak);
    return s.MakeClip("Slice");
}

// A pencil stroke: three quick grains of bright noise.
std::shared_ptr<AudioClip> PencilScratch() {
    Synth s(0.08f, AudioClip::kDefaultSampleRate, 23);
    const float starts[] = {0.0f, 0.024f, 0.05f};
    const float amps[] = {1.0f, 0.6f, 0.8f};
    for (int i = 0; i < 3; ++i)
        s.Noise(NoiseFilter::BandPass, starts[i], 0.026f, 3600.0f, 2600.0f, 1.2f, amps[i], {0.002f, 0.024f, 0.0f, 0.0f});
    s.Normalize(kPeak);
    return s.MakeClip("PencilScratch");
}

// The level is won: C major arpeggio up to the octave, the last note ringing.
std::shared_ptr<AudioClip> WinJingle() {
    Synth s(1.0f, AudioClip::kDefaultSampleRate, 31);
    const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};
    for (int i = 0; i < 4; ++i) {
        const bool last = i == 3;
        const float start = 0.15f * static_cast<float>(i);
        const float hold = last ? 0.3f : 0.12f;
        const Envelope env{0.01f, 0.08f, 0.6f, last ? 0.25f : 0.1f};
        s.Tone(Waveform::Triangle, start, hold, notes[i], notes[i], 0.6f, env);
        s.Tone(Waveform::Sine, start, hold, 2.0f * notes[i], 2.0f * notes[i], 0.2f, env);
    }
    s.Normalize(kPeak);
    return s.MakeClip("WinJingle");
}

// A bubble bursting: a sine chirping quickly upwards over a tiny click.
std::shared_ptr<AudioClip> Pop() {
    Synth s(0.12f, AudioClip::kDefaultSampleRate, 41);
    s.Tone(Waveform::Sine, 0.0f, 0.11f, 380.0f, 1500.0f, 1.0f, {0.003f, 0.107f, 0.0f, 0.0f});
    s.Noise(NoiseFilter::HighPass, 0.0f, 0.012f, 2000.0f, 2000.0f, 0.7f, 0.3f, {0.001f, 0.011f, 0.0f, 0.0f});
    s.Normalize(kPeak);
    return s.MakeClip("Pop");
}

// A rope giving way: a sharp crack and a falling twang.
std::shared_ptr<AudioClip> RopeSnap() {
    Synth s(0.3f, AudioClip::kDefaultSampleRate, 53);
    s.Noise(NoiseFilter::BandPass, 0.0f, 0.06f, 2400.0f, 800.0f, 1.5f, 1.0f, {0.001f, 0.059f, 0.0f, 0.0f});
    s.Tone(Waveform::Saw, 0.0f, 0.29f, 700.0f, 160.0f, 0.45f, {0.002f, 0.288f, 0.0f, 0.0f});
    s.Normalize(kPeak);
    return s.MakeClip("RopeSnap");
}

// Something heavy landing: a low sine dropping in pitch with a muffled knock.
std::shared_ptr<AudioClip> Thud() {
    Synth s(0.3f, AudioClip::kDefaultSampleRate, 67);
    s.Tone(Waveform::Sine, 0.0f, 0.29f, 120.0f, 40.0f, 1.0f, {0.004f, 0.286f, 0.0f, 0.0f});
    s.Noise(NoiseFilter::LowPass, 0.0f, 0.07f, 500.0f, 150.0f, 0.8f, 0.6f, {0.002f, 0.068f, 0.0f, 0.0f});
    s.Normalize(kPeak);
    return s.MakeClip("Thud");
}

// A pencil stopped short: a dull, quick knock falling in pitch.
std::shared_ptr<AudioClip> Knock() {
    Synth s(0.12f, AudioClip::kDefaultSampleRate, 79);
    s.Tone(Waveform::Triangle, 0.0f, 0.11f, 260.0f, 140.0f, 1.0f, {0.002f, 0.108f, 0.0f, 0.0f});
    s.Noise(NoiseFilter::LowPass, 0.0f, 0.02f, 1200.0f, 600.0f, 0.8f, 0.4f, {0.001f, 0.019f, 0.0f, 0.0f});
    s.Normalize(kPeak);
    return s.MakeClip("Knock");
}

// A head lost on the spikes: a soft squash, a tone sagging down the scale
// over a low, muffled puff.
std::shared_ptr<AudioClip> Squash() {
    Synth s(0.35f, AudioClip::kDefaultSampleRate, 89);
    s.Tone(Waveform::Triangle, 0.0f, 0.34f, 480.0f, 110.0f, 0.8f, {0.004f, 0.336f, 0.0f, 0.0f});
    s.Tone(Waveform::Sine, 0.02f, 0.2f, 240.0f, 70.0f, 0.5f, {0.004f, 0.196f, 0.0f, 0.0f});
    s.Noise(NoiseFilter::LowPass, 0.0f, 0.08f, 900.0f, 300.0f, 0.8f, 0.5f, {0.002f, 0.078f, 0.0f, 0.0f});
    s.Normalize(kPeak);
    return s.MakeClip("Squash");
}

using Recipe = std::shared_ptr<AudioClip> (*)();

const std::map<std::string, Recipe, std::less<>>& Recipes() {
    static const std::map<std::string, Recipe, std::less<>> recipes{
        {"Slice", &Slice}, {"PencilScratch", &PencilScratch}, {"WinJingle", &WinJingle},
        {"Pop", &Pop},     {"RopeSnap", &RopeSnap},           {"Thud", &Thud},
        {"Knock", &Knock},  {"Squash", &Squash},
    };
    return recipes;
}
}  // namespace

std::shared_ptr<const AudioClip> AudioClips::Get(std::string_view name) {
    static std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> made;
    if (auto it = made.find(name); it != made.end()) return it->second;
    const auto& recipes = Recipes();
    auto recipe = recipes.find(name);
    if (recipe == recipes.end()) return nullptr;
    auto clip = recipe->second();
    made.emplace(std::string(name), clip);
    return clip;
}

const std::vector<std::string>& AudioClips::Names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const auto& [name, recipe] : Recipes()) out.push_back(name);
        return out;
    }();
    return names;
}

}  // namespace engine
