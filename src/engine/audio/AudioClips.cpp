#include "engine/audio/AudioClips.h"

#include <functional>
#include <map>
#include <mutex>

#include "engine/audio/Synth.h"
#include "engine/core/StartupTimeline.h"

namespace engine {

namespace {
constexpr float kPeak = 0.8f;  // headroom: overlapping one-shots are mixed by the device

// A knife stroke: a band of noise sweeping up, swelling then fading.
std::vector<int16_t> Slice() {
    Synth s(0.25f, AudioClip::kDefaultSampleRate, 11);
    s.Noise(NoiseFilter::BandPass, 0.0f, 0.25f, 600.0f, 5000.0f, 1.8f, 1.0f, {0.07f, 0.18f, 0.0f, 0.0f});
    s.Noise(NoiseFilter::HighPass, 0.05f, 0.2f, 4000.0f, 6000.0f, 0.7f, 0.05f, {0.08f, 0.12f, 0.0f, 0.0f});
    s.Normalize(kPeak);
    return s.Pcm();
}

// A pencil stroke: three quick grains of bright noise.
std::vector<int16_t> PencilScratch() {
    Synth s(0.08f, AudioClip::kDefaultSampleRate, 23);
    const float starts[] = {0.0f, 0.024f, 0.05f};
    const float amps[] = {1.0f, 0.6f, 0.8f};
    for (int i = 0; i < 3; ++i)
        s.Noise(NoiseFilter::BandPass, starts[i], 0.026f, 3600.0f, 2600.0f, 1.2f, amps[i], {0.002f, 0.024f, 0.0f, 0.0f});
    s.Normalize(kPeak);
    return s.Pcm();
}

// The level is won: C major arpeggio up to the octave, the last note ringing.
std::vector<int16_t> WinJingle() {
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
    return s.Pcm();
}

// A bubble bursting: a sine chirping quickly upwards over a tiny click.
std::vector<int16_t> Pop() {
    Synth s(0.12f, AudioClip::kDefaultSampleRate, 41);
    s.Tone(Waveform::Sine, 0.0f, 0.11f, 380.0f, 1500.0f, 1.0f, {0.003f, 0.107f, 0.0f, 0.0f});
    s.Noise(NoiseFilter::HighPass, 0.0f, 0.012f, 2000.0f, 2000.0f, 0.7f, 0.3f, {0.001f, 0.011f, 0.0f, 0.0f});
    s.Normalize(kPeak);
    return s.Pcm();
}

// A rope giving way: a sharp crack and a falling twang.
std::vector<int16_t> RopeSnap() {
    Synth s(0.3f, AudioClip::kDefaultSampleRate, 53);
    s.Noise(NoiseFilter::BandPass, 0.0f, 0.06f, 2400.0f, 800.0f, 1.5f, 1.0f, {0.001f, 0.059f, 0.0f, 0.0f});
    s.Tone(Waveform::Saw, 0.0f, 0.29f, 700.0f, 160.0f, 0.45f, {0.002f, 0.288f, 0.0f, 0.0f});
    s.Normalize(kPeak);
    return s.Pcm();
}

// Something heavy landing: a low sine dropping in pitch with a muffled knock.
std::vector<int16_t> Thud() {
    Synth s(0.3f, AudioClip::kDefaultSampleRate, 67);
    s.Tone(Waveform::Sine, 0.0f, 0.29f, 120.0f, 40.0f, 1.0f, {0.004f, 0.286f, 0.0f, 0.0f});
    s.Noise(NoiseFilter::LowPass, 0.0f, 0.07f, 500.0f, 150.0f, 0.8f, 0.6f, {0.002f, 0.068f, 0.0f, 0.0f});
    s.Normalize(kPeak);
    return s.Pcm();
}

// A pencil stopped short: a dull, quick knock falling in pitch.
std::vector<int16_t> Knock() {
    Synth s(0.12f, AudioClip::kDefaultSampleRate, 79);
    s.Tone(Waveform::Triangle, 0.0f, 0.11f, 260.0f, 140.0f, 1.0f, {0.002f, 0.108f, 0.0f, 0.0f});
    s.Noise(NoiseFilter::LowPass, 0.0f, 0.02f, 1200.0f, 600.0f, 0.8f, 0.4f, {0.001f, 0.019f, 0.0f, 0.0f});
    s.Normalize(kPeak);
    return s.Pcm();
}

// A head lost on the spikes: a soft squash, a tone sagging down the scale
// over a low, muffled puff.
std::vector<int16_t> Squash() {
    Synth s(0.35f, AudioClip::kDefaultSampleRate, 89);
    s.Tone(Waveform::Triangle, 0.0f, 0.34f, 480.0f, 110.0f, 0.8f, {0.004f, 0.336f, 0.0f, 0.0f});
    s.Tone(Waveform::Sine, 0.02f, 0.2f, 240.0f, 70.0f, 0.5f, {0.004f, 0.196f, 0.0f, 0.0f});
    s.Noise(NoiseFilter::LowPass, 0.0f, 0.08f, 900.0f, 300.0f, 0.8f, 0.5f, {0.002f, 0.078f, 0.0f, 0.0f});
    s.Normalize(kPeak);
    return s.Pcm();
}

// An interface button pressed: a short, soft wooden tick.
std::vector<int16_t> Click() {
    Synth s(0.06f, AudioClip::kDefaultSampleRate, 83);
    s.Tone(Waveform::Sine, 0.0f, 0.05f, 1400.0f, 900.0f, 1.0f, {0.001f, 0.049f, 0.0f, 0.0f});
    s.Noise(NoiseFilter::BandPass, 0.0f, 0.008f, 3000.0f, 3000.0f, 1.0f, 0.25f, {0.001f, 0.007f, 0.0f, 0.0f});
    s.Normalize(kPeak);
    return s.Pcm();
}

// The level is lost: two falling notes, a minor third apart, the second drooping.
std::vector<int16_t> Lose() {
    Synth s(0.8f, AudioClip::kDefaultSampleRate, 89);
    s.Tone(Waveform::Triangle, 0.0f, 0.18f, 392.0f, 392.0f, 0.7f, {0.01f, 0.08f, 0.6f, 0.1f});
    s.Tone(Waveform::Triangle, 0.22f, 0.3f, 329.63f, 277.18f, 0.7f, {0.01f, 0.1f, 0.6f, 0.25f});
    s.Tone(Waveform::Sine, 0.22f, 0.3f, 164.81f, 138.59f, 0.3f, {0.01f, 0.1f, 0.6f, 0.25f});
    s.Normalize(kPeak);
    return s.Pcm();
}

// A drawn line let go and turned into a chain: a soft, low pluck.
std::vector<int16_t> Release() {
    Synth s(0.18f, AudioClip::kDefaultSampleRate, 97);
    s.Tone(Waveform::Triangle, 0.0f, 0.17f, 330.0f, 300.0f, 1.0f, {0.003f, 0.167f, 0.0f, 0.0f});
    s.Tone(Waveform::Sine, 0.0f, 0.12f, 660.0f, 600.0f, 0.3f, {0.002f, 0.118f, 0.0f, 0.0f});
    s.Normalize(kPeak);
    return s.Pcm();
}

// A star shows: a bright bell, its overtone fading faster.
std::vector<int16_t> StarChime() {
    Synth s(0.5f, AudioClip::kDefaultSampleRate, 101);
    s.Tone(Waveform::Sine, 0.0f, 0.48f, 1567.98f, 1567.98f, 0.8f, {0.002f, 0.478f, 0.0f, 0.0f});
    s.Tone(Waveform::Sine, 0.0f, 0.25f, 3135.96f, 3135.96f, 0.3f, {0.002f, 0.248f, 0.0f, 0.0f});
    s.Tone(Waveform::Triangle, 0.0f, 0.1f, 2093.0f, 2093.0f, 0.2f, {0.002f, 0.098f, 0.0f, 0.0f});
    s.Normalize(kPeak);
    return s.Pcm();
}

// A rock striking: a gritty crack over a short, deep thump.
std::vector<int16_t> RockHit() {
    Synth s(0.35f, AudioClip::kDefaultSampleRate, 103);
    s.Noise(NoiseFilter::BandPass, 0.0f, 0.09f, 1800.0f, 500.0f, 1.2f, 1.0f, {0.001f, 0.089f, 0.0f, 0.0f});
    s.Tone(Waveform::Sine, 0.0f, 0.3f, 90.0f, 45.0f, 0.9f, {0.002f, 0.298f, 0.0f, 0.0f});
    s.Noise(NoiseFilter::LowPass, 0.02f, 0.2f, 400.0f, 120.0f, 0.7f, 0.4f, {0.005f, 0.195f, 0.0f, 0.0f});
    s.Normalize(kPeak);
    return s.Pcm();
}

// The background loop: eight bars of a slow pad (C, A minor, F, G), each
// chord swelling and fading within its bar, so the loop joins seamlessly.
// Its source plays it quietly.
std::vector<int16_t> MusicLoop() {
    constexpr float kBar = 2.0f;
    Synth s(8.0f * kBar, AudioClip::kDefaultSampleRate, 107);
    const float chords[4][3] = {{261.63f, 329.63f, 392.0f},
                                {220.0f, 261.63f, 329.63f},
                                {174.61f, 220.0f, 261.63f},
                                {196.0f, 246.94f, 293.66f}};
    for (int bar = 0; bar < 8; ++bar) {
        const float start = kBar * static_cast<float>(bar);
        const float* chord = chords[bar % 4];
        const Envelope pad{0.5f, 0.4f, 0.7f, 0.5f};
        for (int k = 0; k < 3; ++k) s.Tone(Waveform::Sine, start, kBar - 0.55f, chord[k], chord[k], 0.25f, pad);
        // A soft bass note and one high note a beat into the bar.
        s.Tone(Waveform::Triangle, start, kBar - 0.55f, chord[0] * 0.5f, chord[0] * 0.5f, 0.2f, pad);
        s.Tone(Waveform::Sine, start + 0.5f, 0.3f, chord[2] * 2.0f, chord[2] * 2.0f, 0.08f, {0.02f, 0.2f, 0.3f, 0.4f});
    }
    s.Normalize(kPeak);
    return s.Pcm();
}

// Each makes its clip's samples at the default rate.
using Recipe = std::vector<int16_t> (*)();

const std::map<std::string, Recipe, std::less<>>& Recipes() {
    static const std::map<std::string, Recipe, std::less<>> recipes{
        {"Slice", &Slice}, {"PencilScratch", &PencilScratch}, {"WinJingle", &WinJingle},
        {"Pop", &Pop},     {"RopeSnap", &RopeSnap},           {"Thud", &Thud},
        {"Knock", &Knock},     {"Squash", &Squash},         {"Click", &Click},
        {"Lose", &Lose},       {"Release", &Release},       {"StarChime", &StarChime},
        {"RockHit", &RockHit}, {"MusicLoop", &MusicLoop},
    };
    return recipes;
}
}  // namespace

std::shared_ptr<const AudioClip> AudioClips::Get(std::string_view name) {
    static std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> made;
    static std::mutex mutex;  // the audio system warms the clips on a thread of its own
    std::lock_guard lock(mutex);
    if (auto it = made.find(name); it != made.end()) return it->second;
    const auto& recipes = Recipes();
    auto recipe = recipes.find(name);
    if (recipe == recipes.end()) return nullptr;
    // Made when first played (or warmed by the audio system): a run that
    // plays no sound, or only some, never pays for the others.
    const Recipe make = recipe->second;
    auto clip = std::make_shared<const AudioClip>(std::string(name), [make] {
        StartupTimeline::Span span("sound synthesis");
        std::vector<int16_t> made = make();
        StartupTimeline::AddBytes("sound clips made", static_cast<long long>(made.size() * sizeof(int16_t)));
        return made;
    });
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
