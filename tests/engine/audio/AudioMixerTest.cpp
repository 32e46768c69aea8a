// The game's mixer, fed and read directly (no device): a voice adds its clip's
// samples at its volume into both sides of the stereo frames, ends or loops
// at the clip's end, keeps its samples while it plays whatever becomes of the
// clip, and channels are shared out as SDL_mixer's were: a free one, then
// more, then the oldest sound gives way.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"

using engine::AudioClip;
using engine::AudioMixer;
using engine::AudioVoice;

namespace {

constexpr int kRate = 44100;

std::shared_ptr<AudioClip> Clip(std::vector<int16_t> samples, int rate = kRate) {
    return std::make_shared<AudioClip>("test", std::move(samples), rate);
}

// Frames mixed, as left values; each right value is checked to equal its left.
std::vector<float> Mixed(AudioMixer& m, size_t frames) {
    std::vector<float> out(2 * frames, 99.0f);
    m.Mix(out.data(), frames);
    std::vector<float> left(frames);
    for (size_t f = 0; f < frames; ++f) {
        EXPECT_FLOAT_EQ(out[2 * f], out[2 * f + 1]) << "frame " << f << ": a mono clip sounds the same on both sides";
        left[f] = out[2 * f];
    }
    return left;
}

struct PlayCase {
    const char* name;
    bool loop;
    std::vector<float> expected;  // 8 frames of a 3-sample clip at half volume
};

class MixerPlay : public ::testing::TestWithParam<PlayCase> {};

TEST_P(MixerPlay, AVoiceAddsItsSamplesAtItsVolumeThenEndsOrLoops) {
    AudioMixer m(4, kRate);
    const auto clip = Clip({16384, -8192, 32767});
    const AudioVoice v = m.Start(*clip, 0.5f, GetParam().loop);
    ASSERT_TRUE(v);
    const std::vector<float> got = Mixed(m, 8);
    ASSERT_EQ(got.size(), GetParam().expected.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], GetParam().expected[i], 1e-6f) << "frame " << i;
    EXPECT_EQ(m.IsSounding(v), GetParam().loop);
    EXPECT_EQ(m.soundingChannels(), GetParam().loop ? 1 : 0);
}

const float a = 0.25f, b = -0.125f, c = 0.5f * 32767.0f / 32768.0f;
INSTANTIATE_TEST_SUITE_P(Voices, MixerPlay,
                         ::testing::Values(PlayCase{"Once", false, {a, b, c, 0, 0, 0, 0, 0}},
                                           PlayCase{"Loop", true, {a, b, c, a, b, c, a, b}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Mixer, VoicesAddUpAndTheSumIsClippedAtFullScale) {
    AudioMixer m(4, kRate);
    const auto loud = Clip({30000, 30000, -30000, 1000});
    m.Start(*loud, 1.0f, false);
    m.Start(*loud, 1.0f, false);
    const std::vector<float> got = Mixed(m, 4);
    EXPECT_FLOAT_EQ(got[0], 1.0f);
    EXPECT_FLOAT_EQ(got[2], -1.0f);
    EXPECT_NEAR(got[3], 2000.0f / 32768.0f, 1e-6f);
}

TEST(Mixer, AVoiceKeepsItsSamplesAfterItsClipIsGone) {
    AudioMixer m(2, kRate);
    auto clip = Clip(std::vector<int16_t>(1000, 8192));
    const AudioVoice v = m.Start(*clip, 1.0f, true);
    clip.reset();  // the only owner of the clip
    const std::vector<float> got = Mixed(m, 2500);
    for (float s : got) ASSERT_FLOAT_EQ(s, 0.25f);
    EXPECT_TRUE(m.IsSounding(v));
    std::shared_ptr<const std::vector<int16_t>> released;
    m.Stop(v, &released);
    ASSERT_NE(released, nullptr) << "stopping hands the samples back to be let go of";
    EXPECT_EQ(released.use_count(), 1);
    EXPECT_EQ(Mixed(m, 4), std::vector<float>(4, 0.0f));
}

TEST(Mixer, AClipAtHalfTheRateIsReadHalfASampleAFrame) {
    AudioMixer m(1, kRate);
    const auto clip = Clip({3276, 6553, 9830}, kRate / 2);
    m.Start(*clip, 1.0f, false);
    const std::vector<float> got = Mixed(m, 8);
    const std::vector<int16_t> expected{3276, 3276, 6553, 6553, 9830, 9830, 0, 0};
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], expected[i] / 32768.0f, 1e-6f) << "frame " << i;
}

TEST(Mixer, AnEmptyClipGetsNoVoiceAndVolumeChangesReachOnlyTheirVoice) {
    AudioMixer m(2, kRate);
    EXPECT_FALSE(m.Start(*Clip({}), 1.0f, true));
    const auto clip = Clip(std::vector<int16_t>(16, 16384));
    const AudioVoice first = m.Start(*clip, 1.0f, true);
    m.SetVolume(first, 0.5f);
    EXPECT_NEAR(Mixed(m, 1)[0], 0.25f, 1e-6f);
    m.Stop(first);
    const AudioVoice second = m.Start(*clip, 1.0f, true);
    ASSERT_EQ(second.channel, first.channel) << "the stopped voice's channel goes to the next sound";
    m.SetVolume(first, 0.0f);  // the old voice no longer owns the channel
    m.Stop(first);
    EXPECT_TRUE(m.IsSounding(second));
    EXPECT_NEAR(Mixed(m, 1)[0], 0.5f, 1e-6f);
}

TEST(Mixer, ChannelsAreAddedWhenAllAreBusyAndAtTheMostTheOldestSoundGivesWay) {
    AudioMixer m(2, kRate);
    const auto clip = Clip(std::vector<int16_t>(64, 100));
    std::vector<AudioVoice> voices;
    for (int i = 0; i < AudioMixer::kMaxChannels; ++i) voices.push_back(m.Start(*clip, 1.0f, true));
    EXPECT_EQ(m.channelCount(), AudioMixer::kMaxChannels);
    EXPECT_EQ(m.soundingChannels(), AudioMixer::kMaxChannels);
    for (const AudioVoice& v : voices) EXPECT_TRUE(m.IsSounding(v));
    // Every channel busy: the first sound started gives way, then the second.
    const AudioVoice late = m.Start(*clip, 1.0f, false);
    EXPECT_EQ(late.channel, voices[0].channel);
    EXPECT_FALSE(m.IsSounding(voices[0]));
    const AudioVoice later = m.Start(*clip, 1.0f, false);
    EXPECT_EQ(later.channel, voices[1].channel);
    EXPECT_TRUE(m.IsSounding(voices[2]));
    EXPECT_EQ(m.channelCount(), AudioMixer::kMaxChannels);
}

}  // namespace
