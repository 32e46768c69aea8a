// Effects and sounds of objects referred to directly: the particle effect
// manager's play, stop and instantiate-once, and the audio player.
#include <gtest/gtest.h>

#include "GameWorld.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticleSystemUpdater.h"
#include "presentation/AudioPlayer.h"
#include "presentation/ParticleEffectManager.h"

namespace {
// Counts top-level objects with exactly this name; each match adds 1 because the comparison is a
// bool. Copies placed under another object are not counted.
int CountRoots(const engine::Runtime& rt, const std::string& name) {
    int n = 0;
    for (const engine::GameObject* o : rt.roots()) n += o->name() == name;
    return n;
}
}  // namespace

TEST(ParticleEffectManagerTest, PlaysAndStopsTheEffectOfAnObjectAndLeavesOthersAlone) {
    GameWorld w;
    engine::ParticleSystemUpdater updater;
    // The updater is a local declared after the world, so it is destroyed first. It is taken out
    // of the runtime at the end of the test so that no pointer to it is left behind.
    w.rt->AddSystem(&updater);
    engine::GameObject* object = w.rt->CreateObject("Sparks");
    // The object stays inactive while the effect is set up, so that playOnAwake is already false
    // when the object becomes active and the first frame shows an effect that has not started by
    // itself.
    object->SetActive(false);
    auto* effect = object->AddComponent<engine::ParticleSystem>();
    effect->playOnAwake = false;
    effect->looping = true;
    // At 50 a second, a frame of 0.1 should bring out about five particles, enough for the count
    // below to be above zero.
    effect->rateOverTime = 50.0f;
    object->SetActive(true);
    w.rt->Frame(0.1f);
    EXPECT_FALSE(effect->isPlaying());

    ParticleEffectManager::Play(object);
    EXPECT_TRUE(effect->isEmitting());
    w.rt->Frame(0.1f);
    // Taken before the stop and compared after it with no frame in between, so any difference
    // would come from Stop removing particles and not from particles reaching the end of their
    // lives.
    const size_t out = effect->particleCount();
    EXPECT_GT(out, 0u);
    ParticleEffectManager::Stop(object);
    EXPECT_FALSE(effect->isEmitting());
    EXPECT_TRUE(effect->isPlaying()) << "stopping ends the emission; the particles out finish their lives";
    EXPECT_EQ(effect->particleCount(), out);

    // Nothing to play: no object, or one without an effect.
    ParticleEffectManager::Play(nullptr);
    ParticleEffectManager::Stop(nullptr);
    engine::GameObject* plain = w.rt->CreateObject("Plain");
    ParticleEffectManager::Play(plain);
    ParticleEffectManager::Stop(plain);
    EXPECT_TRUE(w.Messages(engine::LogLevel::Error).empty());
    w.rt->RemoveSystem(&updater);
}

TEST(ParticleEffectManagerTest, InstantiatesAndPlaysOneCopyAtPositionPlusDeltaAndNeverAnother) {
    GameWorld w;
    engine::GameObject* parent = w.rt->CreateObject("Holder");
    // The manager sits under a parent away from the origin, so a copy placed relative to the
    // manager or its parent would miss the expected position by this offset.
    parent->transform().SetPosition({5.0f, 5.0f, 5.0f});
    engine::GameObject* holder = w.rt->CreateObject("Manager", &parent->transform());
    auto* manager = holder->AddComponent<ParticleEffectManager>();
    const auto effect = engine::Assets::LoadTemplate("Effect_TapLocation");
    EXPECT_FALSE(manager->playedOnce);

    // Position and delta are added per axis: 1 + 0.5 = 1.5, 2 - 0.25 = 1.75 and 0 - 1 = -1.
    manager->InstantiateAndPlayOnce(effect, {1.0f, 2.0f, 0.0f}, {0.5f, -0.25f, -1.0f});
    EXPECT_TRUE(manager->playedOnce);
    ASSERT_EQ(CountRoots(*w.rt, "Effect_TapLocation"), 1) << "a copy at the top of the scene";
    engine::GameObject* copy = w.rt->Find("Effect_TapLocation");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform().parent(), nullptr);
    EXPECT_EQ(copy->transform().position(), glm::vec3(1.5f, 1.75f, -1.0f));
    auto* system = copy->GetComponent<engine::ParticleSystem>();
    ASSERT_NE(system, nullptr);
    EXPECT_FALSE(system->playOnAwake) << "the template waits to be played";
    EXPECT_TRUE(system->isEmitting()) << "the copy is played";

    // One call repeats the first arguments and the other uses a different place, so the refusal
    // cannot depend on what is passed, only on the manager having played already.
    struct Call {
        glm::vec3 position, delta;
    } later[] = {{{1.0f, 2.0f, 0.0f}, {0.5f, -0.25f, -1.0f}}, {{-3.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}}};
    for (const Call& c : later) manager->InstantiateAndPlayOnce(effect, c.position, c.delta);
    w.rt->Frame(0.02f);
    EXPECT_EQ(CountRoots(*w.rt, "Effect_TapLocation"), 1) << "a second call produces nothing";
    EXPECT_TRUE(manager->playedOnce);

    // The flag is the component's own: another manager plays its once (no
    // effect updater here, so the first copy is still playing).
    auto* other = w.rt->CreateObject("Other")->AddComponent<ParticleEffectManager>();
    // The count goes from 1 to 2, which would fail if the flag were shared between managers.
    other->InstantiateAndPlayOnce(effect, {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
    EXPECT_EQ(CountRoots(*w.rt, "Effect_TapLocation"), 2);
}

TEST(AudioPlayerTest, PlaysTheObjectsOwnClipFromTheStart) {
    GameWorld w;
    engine::GameObject* speaker = w.rt->CreateObject("Speaker");
    auto* source = speaker->AddComponent<engine::AudioSource>();
    source->clip = engine::AudioClips::Get("RopeSnap");
    ASSERT_NE(source->clip, nullptr);
    const float length = source->clip->length();
    // The runs below are fractions of the clip's length, so the clip has to be long enough for
    // them to span several steps.
    ASSERT_GT(length, 0.1f);
    auto* player = w.rt->CreateObject("Player")->AddComponent<AudioPlayer>();
    w.rt->Frame(0.02f);
    EXPECT_FALSE(source->isPlaying());

    player->Play(speaker);
    EXPECT_TRUE(source->isPlaying()) << "no delay";
    // With a clip of length L, the second play starts at 0.75 L. At 1.25 L the first play would
    // have ended, but the second is only halfway through. At 2 L the second is 1.25 L old and must
    // be over.
    w.Run(length * 0.75);
    EXPECT_TRUE(source->isPlaying());
    player->Play(speaker);  // from the start again, not from where it was
    w.Run(length * 0.5);
    EXPECT_TRUE(source->isPlaying()) << "past the first play's end: the second started over";
    w.Run(length * 0.75);
    EXPECT_FALSE(source->isPlaying());

    // Nothing to play: no object, or one without an audio source.
    player->Play(nullptr);
    // The new object has no audio source. Like the null before it, it must be passed over without
    // logging an error.
    player->Play(w.rt->CreateObject("Silent"));
    EXPECT_TRUE(w.Messages(engine::LogLevel::Error).empty());
}
