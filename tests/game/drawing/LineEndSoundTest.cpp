// The sketch pad's pen lift: the button coming up plays the sound object's
// own clip through the audio player, and nothing else does.
#include <gtest/gtest.h>

#include "GameWorld.h"
#include "drawing/LineEndSound.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "presentation/AudioPlayer.h"

namespace {

TEST(LineEndSound, EachLiftOfThePenPlaysTheSoundFromItsStart) {
    // Declared before the world, so it outlives it even when the ASSERT below leaves the test
    // early.
    engine::InputSystem input;
    GameWorld w;
    w.rt->AddSystem(&input);
    engine::GameObject* pen = w.rt->CreateObject("Pen");
    auto* player = pen->AddComponent<AudioPlayer>();
    auto* sound = pen->AddComponent<LineEndSound>();
    engine::GameObject* lift = w.rt->CreateObject("PenLift");
    auto* source = lift->AddComponent<engine::AudioSource>();
    source->clip = engine::AudioClips::Get("Knock");
    // Without a clip the playing checks below would mean nothing, so the test stops here.
    ASSERT_NE(source->clip, nullptr);
    sound->m_Player = player;
    // The component is given the object that carries the source, not the source itself, and the
    // player sits on another object.
    sound->m_Sound = lift;

    const auto push = [&](engine::InputEvent::Type type) {
        input.Push({type, 0, {100.0f, 100.0f}, false});
        w.rt->Frame(0.02f);
    };
    push(engine::InputEvent::Type::Down);
    push(engine::InputEvent::Type::Move);
    // This also shows that the source does not start by itself when the scene runs.
    EXPECT_FALSE(source->isPlaying()) << "pressing and dragging are silent";
    push(engine::InputEvent::Type::Up);
    EXPECT_TRUE(source->isPlaying());
    // Two seconds outlast the clip, so the playing state seen after the next lift must come from
    // that lift.
    w.Run(2.0, 0.02f);
    EXPECT_FALSE(source->isPlaying()) << "the knock is short";
    push(engine::InputEvent::Type::Down);
    push(engine::InputEvent::Type::Up);
    EXPECT_TRUE(source->isPlaying()) << "every lift, not only the first";
    w.rt->RemoveSystem(&input);
}

}  // namespace
