// A head lost on the spikes has an effect of its own: a burst where it was
// lost and a squash, once, alongside the loss it raises.
#include <gtest/gtest.h>

#include <string>

#include "EffectManagers.h"
#include "LevelScene.h"
#include "characters/Head.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Recorder.h"
#include "framework/LossCause.h"

using Velmo::Settings::Events;
using Velmo::Tech::EventManager;

TEST(HeadLostTest, TheSpikesBurstTheHeadWithItsOwnEffectAndSoundOnce) {
    GameWorld w;
    auto level = SimpleLevel();
    // The head keeps the position SimpleLevel gives it, so the barrier has to stand where that
    // head comes down, or the wait below runs out.
    level->propConfigV2s.push_back(Prop(GameConstant::PropName::Barrier3Spike, {-2.0f, 0.25f, 0.0f}));
    LoadOneLevelScene(w, level);
    AddParticleManager(*w.rt, {Particles::HeadLost, Particles::TapLocation});
    engine::GameObject* so = w.rt->CreateObject("SoundManager");
    // Kept inactive while it is put together, so that SoundManager has its AudioSource and its
    // configuration by the time it becomes active.
    so->SetActive(false);
    so->AddComponent<engine::AudioSource>();
    so->AddComponent<SoundManager>()->audioConfiguration = {{Sounds::HeadLost, "Squash"}};
    so->SetActive(true);
    w.rt->Frame(0.02);
    int losses = 0;
    // The event carries true for a win, so the negation adds 1 for a loss and 0 for a win.
    auto over = EventManager::StartListening(Events::OnGameOver, [&](const std::any& d) { losses += !std::any_cast<bool>(d); });
    EventManager::TriggerEvent(Events::OnGameStart, true);
    Head* head = w.rt->FindFirst<Head>();
    ASSERT_NE(head, nullptr);
    for (int i = 0; i < 180 && !head->HasHitBarrier(); ++i) w.rt->Frame(1.0f / 60.0f);
    ASSERT_TRUE(head->HasHitBarrier());
    const glm::vec3 lostAt = head->transform().position();
    // The extra second gives a repeated loss, burst or sound time to show up, as all three are
    // counted exactly below.
    w.Run(1.0);
    EXPECT_EQ(losses, 1);
    int bursts = 0;
    for (const auto& p : engine::Recorder::Category("particles")) {
        if (p["name"] != "HeadLost") continue;
        ++bursts;
        EXPECT_NEAR(p["position"][0].get<float>(), lostAt.x, 1e-3f);
        EXPECT_NEAR(p["position"][1].get<float>(), lostAt.y, 1e-3f);
    }
    EXPECT_EQ(bursts, 1);
    int squashes = 0;
    for (const auto& s : engine::Recorder::Category("sounds")) squashes += s["name"] == "Squash";
    EXPECT_EQ(squashes, 1);
    // Other errors are let through; only a message naming one of the two managers fails the test.
    for (const auto& m : w.Messages(engine::LogLevel::Error)) {
        EXPECT_EQ(m.find("ParticleManager"), std::string::npos) << m;
        EXPECT_EQ(m.find("SoundManager"), std::string::npos) << m;
    }
}
