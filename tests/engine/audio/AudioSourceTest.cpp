// Playing sounds from scene objects: one-shots are recorded for the run
// summary in every mode, the main clip plays and stops by the game clock, and
// on a real device one-shots get channels of their own.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "TempDir.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Assets.h"
#include "engine/core/DataError.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/particles/FxComponents.h"
#include "engine/core/Recorder.h"

using engine::AudioClips;
using engine::AudioSource;
using engine::AudioSystem;
using engine::Recorder;

namespace {

constexpr float kDt = 1.0f / 64.0f;

// Plays the listed clips as one-shots from its Update, once, on a chosen frame.
class OneShotPlayer : public engine::Component {
public:
    std::vector<std::string> clips;
    // Frames(5) runs past this frame, so the default fits the test that uses the player. A frame
    // number that has already gone by would never match.
    uint64_t onFrame = 3;
    // Negative until the clips have been played, so a test can tell that Update really reached its
    // frame.
    double playedAt = -1.0;
    void Update() override {
        // Equality, not "at least", is what limits the player to one burst of sounds.
        if (engine::Time::frameCount() != onFrame) return;
        playedAt = engine::Time::time();
        // The object must carry an AudioSource as well; the pointer is used without a check.
        auto* source = gameObject().GetComponent<AudioSource>();
        for (const auto& c : clips) source->PlayOneShot(AudioClips::Get(c));
    }
};

// Holds an audio system and a runtime, both empty until a test calls Start or builds its own. The
// recorder runs throughout, so each test can read back which one-shots were played.
class AudioScene : public ::testing::Test {
protected:
    void SetUp() override {
        engine::RegisterFxComponents();
        sink_ = engine::Log::AddSink([this](engine::LogLevel, const std::string& m) { log.push_back(m); });
        engine::Log::SetConsoleEnabled(false);
        // The recorder is shared by the process: cleared before it is enabled, and disabled and
        // cleared again in TearDown, so that no test sees another's sounds.
        Recorder::Clear();
        Recorder::SetEnabled(true);
    }
    void TearDown() override {
        // The runtime, and with it the sources, goes before the audio system, so components are
        // never torn down after the system they play through.
        rt.reset();
        audio.reset();
        Recorder::SetEnabled(false);
        Recorder::Clear();
        sink_.Reset();
        engine::Log::SetConsoleEnabled(true);
        engine::Assets::SetRoot(HEADWAY_ASSETS_DIR);
    }
    void Start(AudioSystem::Options options) {
        // The audio system comes first, so it is already in place when the runtime and its objects
        // are made.
        audio = std::make_unique<AudioSystem>(options);
        rt = std::make_unique<engine::Runtime>();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt->Frame(kDt);
    }
    // Names come back in the order they were recorded, which lets a test check sequence as well as
    // content.
    std::vector<std::string> RecordedNames() const {
        std::vector<std::string> out;
        for (const auto& e : Recorder::Category("sounds")) out.push_back(e.at("name").get<std::string>());
        return out;
    }

    std::unique_ptr<AudioSystem> audio;
    std::unique_ptr<engine::Runtime> rt;
    std::vector<std::string> log;

private:
    engine::Subscription sink_;
};

}  // namespace

TEST_F(AudioScene, TwoOneShotsInOneFrameAreBothRecordedWhenSilent) {
    Start({.openDevice = false});
    EXPECT_FALSE(audio->deviceOpen());
    engine::GameObject* o = rt->CreateObject("Knife");
    o->AddComponent<AudioSource>();
    // Playing from a component's Update puts both sounds inside one frame, which calls made
    // between frames would not show.
    auto* player = o->AddComponent<OneShotPlayer>();
    player->clips = {"Slice", "Pop"};
    Frames(5);

    const auto sounds = Recorder::Category("sounds");
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_EQ(RecordedNames(), (std::vector<std::string>{"Slice", "Pop"}));
    // Both entries must carry the game time of the very frame they were played in, so the
    // comparison is exact.
    for (const auto& s : sounds) EXPECT_DOUBLE_EQ(s.at("time").get<double>(), player->playedAt);
    // Rules out the initial -1: the player did run, and later than time zero.
    EXPECT_GT(player->playedAt, 0.0);
}

TEST_F(AudioScene, OneShotsAreRecordedMutedOrWithNoAudioSystemAndNullClipsAreIgnored) {
    rt = std::make_unique<engine::Runtime>();  // no audio system at all
    ASSERT_EQ(AudioSystem::Current(), nullptr);
    auto* source = rt->CreateObject("Rope")->AddComponent<AudioSource>();
    source->PlayOneShot(AudioClips::Get("RopeSnap"));
    // Muting silences the sound but does not take it out of the record, so "Thud" is still
    // expected below.
    source->mute = true;
    source->PlayOneShot(AudioClips::Get("Thud"), 0.5f);
    // An unknown name gives a null clip, so this line and the next both end in PlayOneShot with
    // null. Neither may crash or leave an entry.
    source->PlayOneShot(AudioClips::Get("NoSuchSound"));
    source->PlayOneShot(nullptr);
    EXPECT_EQ(RecordedNames(), (std::vector<std::string>{"RopeSnap", "Thud"}));
}

// Whether the main clip loops, and whether it should still be playing once its one second is over.
struct MainClipCase {
    const char* name;
    bool loop;
    bool playingAfterItsLength;
};

class AudioMainClip : public AudioScene, public ::testing::WithParamInterface<MainClipCase> {};

TEST_P(AudioMainClip, PlaysByTheGameClockUntilItsEndOrUntilStopped) {
    const MainClipCase& c = GetParam();
    Start({.openDevice = false});
    auto* source = rt->CreateObject("Jingle")->AddComponent<AudioSource>();
    source->clip = AudioClips::Get("WinJingle");
    source->loop = c.loop;
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    Frames(32);  // half the clip
    EXPECT_TRUE(source->isPlaying());
    // 32 + 48 = 80 frames make 1.25 s. With no device open there is no playback to ask, so the end
    // has to come from game time.
    Frames(48);  // past its one second
    EXPECT_EQ(source->isPlaying(), c.playingAfterItsLength);
    // In the non-looping case the clip has already ended, so it is started again to give Stop
    // something to stop.
    source->Play();
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(Recorder::Category("sounds").empty()) << "only one-shots go into the summary";
}

INSTANTIATE_TEST_SUITE_P(AudioMainClip, AudioMainClip,
                         ::testing::Values(MainClipCase{"Once", false, false}, MainClipCase{"Loop", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioScene, DataNamesTheClipAndPlaysOnAwake) {
    TempDir dir;
    dir.Write("templates/Hum.json", R"({"name": "Hum", "components": [
        {"type": "AudioSource", "clip": "Thud", "loop": true, "volume": 0.4, "playOnAwake": true}]})");
    dir.Write("templates/Bad.json", R"({"name": "Bad", "components": [{"type": "AudioSource", "clip": "Tuba"}]})");
    engine::Assets::SetRoot(dir.path());
    Start({.openDevice = false});
    engine::GameObject* hum = engine::Assets::LoadTemplate("Hum")->Instantiate(*rt);
    auto* source = hum->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    // The same shared clip, compared by pointer: the name in the data is looked up in the built-in
    // clips.
    EXPECT_EQ(source->clip, AudioClips::Get("Thud"));
    EXPECT_TRUE(source->loop);
    EXPECT_FLOAT_EQ(source->volume, 0.4f);
    // No frame has run yet, so playOnAwake takes effect during instantiation.
    EXPECT_TRUE(source->isPlaying());
    hum->SetActive(false);
    EXPECT_FALSE(source->isPlaying()) << "a disabled source stops its clip";

    try {
        engine::Assets::LoadTemplate("Bad")->Instantiate(*rt);
        FAIL() << "an unknown clip name is a data error";
    } catch (const engine::DataError& e) {
        // The message must quote the name that was not found.
        EXPECT_NE(std::string(e.what()).find("Tuba"), std::string::npos) << e.what();
    }
}

// SDL's dummy driver: a real device that plays into nothing.
TEST_F(AudioScene, OnADeviceOneShotsOverlapAndNeverInterrupt) {
    Start({.openDevice = true, .driver = "dummy", .channels = 4});
    // Whether the dummy driver exists depends on how SDL was built, so its absence skips the test
    // and does not fail it.
    if (!audio->deviceOpen()) GTEST_SKIP() << "no dummy audio driver in this SDL";
    auto* source = rt->CreateObject("Music")->AddComponent<AudioSource>();
    // Looping voices never end, so every channel they hold stays busy.
    const auto hum = AudioClips::Get("Thud");
    std::vector<engine::AudioVoice> loops;
    // Six loops on a system opened with four channels, so at least two channels have to be added.
    for (int i = 0; i < 6; ++i) loops.push_back(audio->Start(*hum, 0.5f, true));
    source->PlayOneShot(AudioClips::Get("WinJingle"));
    // Called on the system itself because that returns the voice, whose channel is checked below;
    // the result of the source's own call is not used.
    const engine::AudioVoice pop = AudioSystem::PlayOneShot(AudioClips::Get("Pop"), 0.8f);

    std::set<int> channels;
    for (const auto& v : loops) {
        ASSERT_TRUE(v);
        channels.insert(v.channel);
    }
    // The set drops duplicates, so equal sizes mean that no two loops share a channel.
    EXPECT_EQ(channels.size(), loops.size()) << "more channels are added when all are busy";
    EXPECT_GE(audio->channelCount(), 6);
    for (const auto& v : loops) EXPECT_TRUE(audio->IsSounding(v)) << "one-shots took no looping channel";
    // A lower bound, because the one-shots may be sounding as well.
    EXPECT_GE(audio->soundingChannels(), 6);
    ASSERT_TRUE(pop);
    EXPECT_EQ(channels.count(pop.channel), 0u) << "a one-shot gets a channel of its own";
    EXPECT_EQ(RecordedNames(), (std::vector<std::string>{"WinJingle", "Pop"}));

    audio->Stop(loops[2]);
    EXPECT_FALSE(audio->IsSounding(loops[2]));
    EXPECT_TRUE(audio->IsSounding(loops[3]));
    // The stopped voice's channel goes to the next sound; the old voice cannot stop it.
    const engine::AudioVoice next = audio->Start(*hum, 0.5f, true);
    ASSERT_TRUE(next);
    // The handle still names the channel that next may now be using, but it belongs to a voice
    // that has ended, so stopping it must have no effect.
    audio->Stop(loops[2]);
    EXPECT_TRUE(audio->IsSounding(next));
}

// A system made without a device opens one when asked (a window asks once its
// first frame is on screen): a voice started before is silent, one after
// plays, and asking again changes nothing.
TEST_F(AudioScene, ADeviceOpenedLaterPlaysFromThenOn) {
    Start({.openDevice = false});
    const auto pop = AudioClips::Get("Pop");
    // The voice tests false and is not kept for later: opening a device does not bring it to life.
    EXPECT_FALSE(audio->Start(*pop, 1.0f, true)) << "no device yet: silent";
    audio->OpenDevice({.openDevice = true, .driver = "dummy", .channels = 4});
    if (!audio->deviceOpen()) GTEST_SKIP() << "no dummy audio driver in this SDL";
    EXPECT_EQ(audio->channelCount(), 4);
    const engine::AudioVoice voice = audio->Start(*pop, 1.0f, true);
    ASSERT_TRUE(voice);
    EXPECT_TRUE(audio->IsSounding(voice));
    // Asks for 8 channels this time, so the count staying at 4 shows that the second request was
    // ignored, and the voice playing on shows that the device was not reopened.
    audio->OpenDevice({.openDevice = true, .driver = "dummy", .channels = 8});
    EXPECT_EQ(audio->channelCount(), 4) << "an open device is kept as it is";
    EXPECT_TRUE(audio->IsSounding(voice));
}
