// The synthesised clips: every sound the game names exists, has the length it
// is made for, is audible, unclipped and free of clicks at its ends, and has
// the character its name promises.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/audio/AudioClips.h"

using engine::AudioClip;
using engine::AudioClips;

namespace {

// A clip's name and the length in seconds its sample count is checked against.
struct ClipCase {
    const char* name;
    float seconds;
};

// Root mean square over the half-open range from..to. The sum is kept in double because a few
// full-scale squares, each about 1.07e9, would overflow an int. An empty range gives 0 instead of
// dividing by zero.
double Rms(const AudioClip& c, size_t from, size_t to) {
    double sum = 0.0;
    for (size_t i = from; i < to; ++i) sum += static_cast<double>(c.samples()[i]) * c.samples()[i];
    return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0.0;
}

int Peak(const AudioClip& c, size_t from, size_t to) {
    int peak = 0;
    // Widened to int before taking the absolute value, since 32768, the magnitude of the lowest
    // sample, does not fit in 16 bits.
    for (size_t i = from; i < to; ++i) peak = std::max(peak, std::abs(static_cast<int>(c.samples()[i])));
    return peak;
}

// Sign changes per second between two times: a rough pitch (or noise band) measure.
double CrossingRate(const AudioClip& c, float t0, float t1) {
    const auto a = static_cast<size_t>(t0 * static_cast<float>(c.sampleRate()));
    // The window's end is cut to the clip's length, but the rate is still divided by the full
    // window asked for. Keep windows inside the clip, or the result comes out too low.
    const auto b = std::min(c.sampleCount(), static_cast<size_t>(t1 * static_cast<float>(c.sampleRate())));
    int crossings = 0;
    // Starts one past the window's first sample because each sample is compared with the one
    // before it. Zero counts as positive.
    for (size_t i = a + 1; i < b; ++i)
        if ((c.samples()[i - 1] < 0) != (c.samples()[i] < 0)) ++crossings;
    return crossings / static_cast<double>(t1 - t0);
}

class AudioClipSynthesis : public ::testing::TestWithParam<ClipCase> {};

}  // namespace

TEST_P(AudioClipSynthesis, IsAudibleUnclippedAndOfItsLength) {
    const ClipCase& c = GetParam();
    const auto clip = AudioClips::Get(c.name);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), c.name);
    EXPECT_EQ(clip->sampleRate(), AudioClip::kDefaultSampleRate);
    EXPECT_EQ(clip->sampleCount(), static_cast<size_t>(std::lround(c.seconds * AudioClip::kDefaultSampleRate)));
    EXPECT_NEAR(clip->length(), c.seconds, 1e-4f);

    const size_t n = clip->sampleCount();
    // About 1638 of 32767, averaged over the whole clip.
    EXPECT_GT(Rms(*clip, 0, n), 0.05 * 32767) << "audible";
    const auto saturated = std::count_if(clip->samples().begin(), clip->samples().end(),
                                         [](int16_t s) { return s >= 32767 || s <= -32767; });
    EXPECT_EQ(saturated, 0) << "unclipped";
    // At least one sample must pass about 22937, so a clip that is merely quiet fails even though
    // it is unclipped.
    EXPECT_GT(Peak(*clip, 0, n), 0.7 * 32767) << "uses the range it is given";
    // No click: it starts from silence and has died away by its last 2 ms.
    EXPECT_LT(std::abs(static_cast<int>(clip->samples().front())), 300);
    const size_t tail = static_cast<size_t>(0.002f * AudioClip::kDefaultSampleRate);
    // The last 2 ms must stay below about 983.
    EXPECT_LT(Peak(*clip, n - tail, n), 0.03 * 32767);

    EXPECT_EQ(AudioClips::Get(c.name), clip) << "one shared clip per name for the run";
}

INSTANTIATE_TEST_SUITE_P(AudioClips, AudioClipSynthesis,
                         ::testing::Values(ClipCase{"Slice", 0.25f}, ClipCase{"PencilScratch", 0.08f},
                                           ClipCase{"WinJingle", 1.0f}, ClipCase{"Pop", 0.12f},
                                           ClipCase{"RopeSnap", 0.3f}, ClipCase{"Thud", 0.3f},
                                           ClipCase{"Knock", 0.12f}, ClipCase{"Squash", 0.35f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AudioClips, EveryListedNameSynthesisesAndUnknownNamesGiveNull) {
    // Matches the eight rows of the length table above; a new clip changes this count and needs a
    // row there too.
    EXPECT_EQ(AudioClips::Names().size(), 8u);
    for (const auto& name : AudioClips::Names()) EXPECT_NE(AudioClips::Get(name), nullptr) << name;
    EXPECT_EQ(AudioClips::Get("Trumpet"), nullptr);
    EXPECT_EQ(AudioClips::Get(""), nullptr);
    EXPECT_EQ(AudioClips::Get("slice"), nullptr) << "names are exact";
}

TEST(AudioClips, RisingSoundsRiseAndTheThudIsLow) {
    // The jingle's notes climb from C5 to C6 (windows where one note sounds alone).
    const auto jingle = AudioClips::Get("WinJingle");
    const double first = CrossingRate(*jingle, 0.02f, 0.12f);
    const double second = CrossingRate(*jingle, 0.23f, 0.29f);
    const double last = CrossingRate(*jingle, 0.53f, 0.75f);
    EXPECT_GT(second, 1.1 * first);
    // Doubling the frequency doubles the crossings, so the ratio is 2 for an octave whatever the
    // notes are.
    EXPECT_NEAR(last / first, 2.0, 0.25) << "up an octave";

    const auto slice = AudioClips::Get("Slice");
    EXPECT_GT(CrossingRate(*slice, 0.15f, 0.22f), 1.5 * CrossingRate(*slice, 0.01f, 0.08f)) << "the swoosh sweeps up";

    const auto pop = AudioClips::Get("Pop");
    EXPECT_GT(CrossingRate(*pop, 0.06f, 0.1f), 1.5 * CrossingRate(*pop, 0.015f, 0.045f)) << "the pop chirps up";

    const auto thud = AudioClips::Get("Thud");
    // A plain tone changes sign twice in each cycle, so half the crossing rate approximates its
    // frequency: 300 crossings a second would be 150 Hz.
    EXPECT_LT(CrossingRate(*thud, 0.08f, 0.25f) / 2.0, 150.0) << "a thud is low";
}
