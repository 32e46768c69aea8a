/*
 * Plays particle effects in a game world and measures how many seconds pass before their objects
 * are removed. The fixture registers the particle updater with the runtime, builds an effect under
 * a holder object and counts frames until the effect's reference goes empty. The cases cover
 * removal by the end of the particles, by a delay or by a direct call, with or without the holder,
 * and then the effect templates on disk.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "GameWorld.h"
#include "engine/core/Template.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticleSystemUpdater.h"
#include "props/AutoParticleDestroy.h"

namespace {
struct AutoParticleDestroyTest : ::testing::Test {
    engine::ParticleSystemUpdater updater;  // outlives the world that runs it
    GameWorld w;
    void SetUp() override { w.rt->AddSystem(&updater); }

    // An effect under a holder object; `lifetime` seconds of particles from
    // one burst, or a looping effect that never stops.
    engine::GameObject* Effect(bool looping, float lifetime, float delay, bool destroyParent) {
        auto* holder = w.rt->CreateObject("Holder");
        auto* o = w.rt->CreateObject("Effect", &holder->transform());
        // Both components get their settings while the object is inactive, so whatever runs on
        // activation sees the final values and not the defaults.
        o->SetActive(false);
        auto* ps = o->AddComponent<engine::ParticleSystem>();
        ps->looping = looping;
        ps->duration = 0.1f;
        ps->burstCount = 5;
        // With no continuous emission a one-shot effect has only its burst, so its last particle
        // dies about `lifetime` seconds after the start.
        ps->rateOverTime = looping ? 20.0f : 0.0f;
        ps->startLifetime = lifetime;
        auto* auto_ = o->AddComponent<AutoParticleDestroy>();
        auto_->DestroyDelay = delay;
        auto_->DestroyParent = destroyParent;
        o->SetActive(true);
        return o;
    }
    // Seconds of game time until the object goes, at most `limit`.
    double LifeOf(engine::GameObject* o, double limit) {
        // The object is destroyed inside the loop, so it is watched through a reference that turns
        // null and not through the raw pointer.
        const engine::ObjectRef ref = o->ref();
        double t = 0;
        while (ref.get() && t < limit) {
            w.rt->Frame(1.0 / 60.0);
            t += 1.0 / 60.0;
        }
        // -1 means the object outlived the limit. One that goes in the first frame gives 1/60, so
        // a removal never reads as zero.
        return ref.get() ? -1.0 : t;
    }
};
}  // namespace

TEST_F(AutoParticleDestroyTest, WhenTheEffectEndsOrTheLifetimeRunsOutWhicheverComesFirst) {
    struct Case {
        const char* what;
        bool looping;
        float lifetime, delay;
        double expected;  // seconds, -1: still there after 5 s
    } cases[] = {
        {"no delay: a short effect goes when its last particle dies", false, 0.5f, 0.0f, 0.5},
        {"no delay: a looping effect stays", true, 0.5f, 0.0f, -1.0},
        {"a delay cuts a looping effect short", true, 0.5f, 1.0f, 1.0},
        {"an effect that stops first goes first", false, 0.5f, 3.0f, 0.5},
        {"a delay shorter than the effect goes first", false, 2.0f, 0.5f, 0.5},
    };
    for (const Case& c : cases) {
        engine::GameObject* o = Effect(c.looping, c.lifetime, c.delay, false);
        const double life = LifeOf(o, 5.0);
        if (c.expected < 0)
            EXPECT_LT(life, 0.0) << c.what;
        else
            EXPECT_NEAR(life, c.expected, 0.06) << c.what;
    }
}

TEST_F(AutoParticleDestroyTest, ThePlayingCheckDoesNotWaitForTheDelay) {
    engine::GameObject* o = Effect(true, 0.5f, 4.0f, false);
    w.Run(0.5);
    o->GetComponent<engine::ParticleSystem>()->Stop(true);
    EXPECT_NEAR(LifeOf(o, 5.0), 1.0 / 60.0, 1e-6) << "the next frame";
}

TEST_F(AutoParticleDestroyTest, DestroyParentTakesTheHolderToo) {
    for (bool destroyParent : {false, true}) {
        engine::GameObject* o = Effect(false, 0.2f, 0.0f, destroyParent);
        // Taken before the run, because `o` can no longer be asked for its parent once it has
        // gone.
        const engine::ObjectRef holder = o->parent()->ref();
        EXPECT_GT(LifeOf(o, 2.0), 0.0);
        EXPECT_EQ(holder.get() == nullptr, destroyParent);
    }
}

TEST_F(AutoParticleDestroyTest, ASecondRemovalInTheSameFrameChangesNothing) {
    // Looping with no delay, it would stay for good, so only the two calls below can remove it.
    engine::GameObject* o = Effect(true, 0.5f, 0.0f, true);
    w.Run(0.1);
    auto* a = o->GetComponent<AutoParticleDestroy>();
    a->DestroyParticleEffect();
    a->DestroyParticleEffect();
    EXPECT_TRUE(o->IsDestroyed());
    w.rt->Frame(1.0 / 60.0);
    EXPECT_EQ(w.rt->Find("Holder"), nullptr);
    EXPECT_TRUE(w.Messages(engine::LogLevel::Error).empty());
}

TEST_F(AutoParticleDestroyTest, AnObjectWithoutAnEffectGoesAtItsFirstFrameOrAfterItsDelay) {
    auto* bare = w.rt->CreateObject("Bare");
    bare->AddComponent<AutoParticleDestroy>();
    EXPECT_NEAR(LifeOf(bare, 1.0), 1.0 / 60.0, 1e-6);
}

TEST_F(AutoParticleDestroyTest, EveryShippedEffectRemovesItselfOncePlayed) {
    int effects = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(HEADWAY_ASSETS_DIR) + "/templates")) {
        const std::string name = entry.path().stem().string();
        // rfind with position 0 can match only at the start of the name, which makes this a prefix
        // test.
        if (name.rfind("Effect_", 0) != 0) continue;
        ++effects;
        engine::GameObject* o = engine::Assets::LoadTemplate(name)->Instantiate(*w.rt);
        auto* ps = o->GetComponent<engine::ParticleSystem>();
        ASSERT_NE(ps, nullptr) << name;
        ASSERT_NE(o->GetComponent<AutoParticleDestroy>(), nullptr) << name;
        ps->Play();  // as the particle manager does
        const double life = LifeOf(o, 10.0);
        EXPECT_GT(life, 0.1) << name << " plays before it goes";
        EXPECT_GT(life, 0.0) << name << " never went";
    }
    // Without this count the test would pass on a folder where no name matched.
    EXPECT_GE(effects, 8);
}
