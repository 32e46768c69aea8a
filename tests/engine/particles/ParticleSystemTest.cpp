// Particle effects: bursts and rates, lifetimes, Stop, world space and
// gravity, emission shapes, the billboards handed to the renderer, and the
// same particles for the same seed.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ParticleScene.h"
#include "TempDir.h"
#include "engine/core/Assets.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/particles/FxComponents.h"

using engine::ParticleShape;
using engine::ParticleSystem;
using particles_test::kDt;
using particles_test::ParticleScene;

// Effect sets the rate to 0, so the burst is the only source of particles. At 64 frames a second
// the duration of 0.25 s is 16 frames and the lifetime of 0.5 s is 32, both counted from the first
// frame, which lets the burst out.
TEST(ParticlesBurst, MakesNParticlesThatAllDieAfterTheirLifetime) {
    ParticleScene s;
    ParticleSystem* ps = s.Effect("Pop");
    ps->burstCount = 25;
    ps->duration = 0.25f;
    ps->startLifetime = 0.5f;
    EXPECT_TRUE(ps->isPlaying()) << "plays on awake";
    s.Frames(1);
    EXPECT_EQ(ps->particleCount(), 25u);
    s.Frames(16);  // past the duration: emission is over, the particles live on
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_EQ(ps->particleCount(), 25u);
    EXPECT_TRUE(ps->isPlaying());
    s.Frames(16);  // 32 frames = 0.5 s since the burst
    EXPECT_EQ(ps->particleCount(), 0u);
    EXPECT_FALSE(ps->isPlaying());
    s.Frames(64);
    EXPECT_EQ(ps->particleCount(), 0u) << "a finished effect does not start again";
}

TEST(ParticlesBurst, WaitsForPlayWhenNotPlayingOnAwake) {
    ParticleScene s;
    engine::GameObject* o = s.rt->CreateObject("Confetti");
    // The object is switched off while playOnAwake is cleared, so the component meets its
    // activation with the flag already false.
    o->SetActive(false);
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->burstCount = 10;
    o->SetActive(true);
    s.Frames(3);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 0u);
    ps->Play();
    s.Frames(1);
    EXPECT_EQ(ps->particleCount(), 10u);
}

struct RateCase {
    const char* name;
    bool looping;
    int burst;
    int frames;
    // Particles alive after the given frames. It equals the number emitted, because the test gives
    // them 10 s to live and the longest case runs for 3 s.
    size_t expected;
};

class ParticlesRate : public ::testing::TestWithParam<RateCase> {};

TEST_P(ParticlesRate, EmitsTheRateOverEachCycle) {
    const RateCase& c = GetParam();
    ParticleScene s;
    ParticleSystem* ps = s.Effect("Fountain");
    ps->rateOverTime = 40.0f;
    ps->duration = 1.0f;
    ps->looping = c.looping;
    ps->burstCount = c.burst;
    ps->startLifetime = 10.0f;
    s.Frames(c.frames);
    EXPECT_EQ(ps->particleCount(), c.expected);
}

// Half a cycle is 32 / 64 s * 40 = 20. Without looping, 3 s of frames still give one cycle, 40 + 5
// = 45. With looping, 160 frames are 2.5 s, so 100 particles come from the rate and 15 from the
// bursts that open the cycles at 0, 1 and 2 s.
INSTANTIATE_TEST_SUITE_P(ParticlesRate, ParticlesRate,
                         ::testing::Values(RateCase{"HalfACycle", false, 0, 32, 20},
                                           RateCase{"OneCycle", false, 0, 64, 40},
                                           RateCase{"EndsWithoutLooping", false, 5, 192, 45},
                                           RateCase{"LoopsWithABurstEachCycle", true, 5, 160, 40 * 5 / 2 + 3 * 5}),
                         [](const auto& info) { return std::string(info.param.name); });

struct StopCase {
    const char* name;
    bool clear;
};

class ParticlesStop : public ::testing::TestWithParam<StopCase> {};

TEST_P(ParticlesStop, EndsEmissionAndKeepsOrClearsTheLiving) {
    const StopCase& c = GetParam();
    ParticleScene s;
    ParticleSystem* ps = s.Effect("Sparks");
    // One particle a frame, which makes the count after 32 frames exactly 32 and spreads their
    // ages one frame apart.
    ps->rateOverTime = 64.0f;
    ps->looping = true;
    ps->startLifetime = 1.0f;
    s.Frames(32);
    ASSERT_EQ(ps->particleCount(), 32u);
    ps->Stop(c.clear);
    EXPECT_FALSE(ps->isEmitting());
    const size_t left = c.clear ? 0u : 32u;
    EXPECT_EQ(ps->particleCount(), left);
    // An effect whose emission has ended still counts as playing while particles live, so only the
    // clearing Stop ends it at once.
    EXPECT_EQ(ps->isPlaying(), !c.clear);
    // The oldest particle is now at most 48 frames old, short of the 64 frames that make up its 1
    // s lifetime. A drop in the count here would mean that Stop itself had shortened lives.
    s.Frames(16);
    EXPECT_EQ(ps->particleCount(), left) << "no new particles, and none old enough to die yet";
    s.Frames(48);  // the last one emitted is a full second old now
    EXPECT_EQ(ps->particleCount(), 0u);
    EXPECT_FALSE(ps->isPlaying());
}

INSTANTIATE_TEST_SUITE_P(ParticlesStop, ParticlesStop,
                         ::testing::Values(StopCase{"KeepsTheLiving", false}, StopCase{"Clears", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ParticlesTime, LivesInScaledGameTime) {
    ParticleScene s;
    engine::Time::SetTimeScale(0.5f);
    ParticleSystem* ps = s.Effect("Slow");
    ps->burstCount = 3;
    // A duration of zero still lets the burst out on the first frame, and the other tests with a
    // lone burst rely on that too.
    ps->duration = 0.0f;
    ps->startLifetime = 0.25f;
    // At half speed a frame is 1/128 s of game time, so 31 frames age the burst to about 0.242 s
    // and one more brings it to 0.25 s exactly. The extra first frame emits the particles without
    // ageing them.
    s.Frames(1 + 31);  // 31 frames of half speed: not yet 0.25 s of game time
    EXPECT_EQ(ps->particleCount(), 3u);
    s.Frames(1);
    EXPECT_EQ(ps->particleCount(), 0u);
}

TEST(ParticlesMotion, StayInWorldSpaceAndFallWithTheirGravityModifier) {
    ParticleScene s;
    ParticleSystem* ps = s.Effect("Drops", {1.0f, 5.0f, 0.0f});
    ps->burstCount = 4;
    ps->duration = 0.0f;
    // With no starting speed, gravity alone moves the particles, and x has to stay where they were
    // born.
    ps->startSpeedMin = ps->startSpeedMax = 0.0f;
    ps->gravityModifier = 0.5f;
    ps->startLifetime = 5.0f;
    s.updater.SetGravity({0.0f, -10.0f, 0.0f});
    s.Frames(1);
    ps->transform().SetLocalPosition({-20.0f, 0.0f, 0.0f});  // the emitter moves away
    const int n = 40;
    // The frame that emitted the burst is left out of n, since the particles have not moved in it.
    // For n = 40 the drop comes to about 1.001 units, the first 0.5 in the formula being the
    // gravity modifier and the last one the halving in n(n+1)/2.
    s.Frames(n);
    // Semi-implicit Euler: after n steps from rest the drop is g dt^2 n(n+1)/2.
    const float drop = 0.5f * 10.0f * kDt * kDt * n * (n + 1) * 0.5f;
    ASSERT_EQ(ps->particleCount(), 4u);
    for (const auto& p : ps->particles()) {
        EXPECT_NEAR(p.position.x, 1.0f, 1e-5f);
        EXPECT_NEAR(p.position.y, 5.0f - drop, 1e-4f);
    }
}

struct ShapeCase {
    const char* name;
    ParticleShape shape;
};

class ParticlesShape : public ::testing::TestWithParam<ShapeCase> {};

// The emitter is turned 90 degrees about z, so its up axis points along -x.
TEST_P(ParticlesShape, EmitsFromItsShapeInTheEmittersFrame) {
    const ShapeCase& c = GetParam();
    ParticleScene s;
    ParticleSystem* ps = s.Effect("Emitter", {2.0f, 3.0f, 0.0f});
    ps->transform().SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
    ps->shape = c.shape;
    ps->radius = 0.5f;
    ps->angle = 20.0f;
    // Enough samples that some should land near the rim, which the check on the widest offset at
    // the end needs.
    ps->burstCount = 300;
    ps->duration = 0.0f;
    ps->startSpeedMin = 1.0f;
    ps->startSpeedMax = 3.0f;
    // A single frame, so positions are read before the particles travel. After one more, a speed
    // of 1 would already have moved them by 1/64, far beyond the tolerance of the Point case.
    s.Frames(1);
    ASSERT_EQ(ps->particleCount(), 300u);
    const glm::vec3 centre{2.0f, 3.0f, 0.0f};
    // The local up axis (0, 1, 0) after the quarter turn about z. A shape that ignored the
    // emitter's rotation would fail the cone checks against it.
    const glm::vec3 up{-1.0f, 0.0f, 0.0f};
    float widest = 0.0f;
    for (const auto& p : ps->particles()) {
        const glm::vec3 offset = p.position - centre;
        const float speed = glm::length(p.velocity);
        // The lower bound also keeps the division that makes dir away from zero.
        ASSERT_GE(speed, 1.0f - 1e-4f);
        ASSERT_LE(speed, 3.0f + 1e-4f);
        const glm::vec3 dir = p.velocity / speed;
        widest = std::max(widest, glm::length(offset));
        switch (c.shape) {
            case ParticleShape::Point: ASSERT_LT(glm::length(offset), 1e-5f); break;
            case ParticleShape::Circle:
                ASSERT_LE(glm::length(offset), 0.5f + 1e-4f);
                ASSERT_NEAR(offset.z, 0.0f, 1e-5f) << "in the gameplay plane";
                ASSERT_NEAR(dir.z, 0.0f, 1e-5f);
                // Very close to the centre the offset has no dependable direction, and normalizing
                // a zero vector gives no usable result, so such particles skip the outward check.
                if (glm::length(offset) > 1e-3f) {
                    ASSERT_GT(glm::dot(dir, glm::normalize(offset)), 0.999f) << "outwards";
                }
                break;
            case ParticleShape::Cone:
                ASSERT_LE(glm::length(offset), 0.5f + 1e-4f);
                ASSERT_NEAR(glm::dot(offset, up), 0.0f, 1e-5f) << "from the disc across the axis";
                // The angle is measured from the axis to the edge of the cone, not from edge to
                // edge: a dot product of at least cos 20, about 0.940, means at most 20 degrees
                // off the axis.
                ASSERT_GE(glm::dot(dir, up), std::cos(glm::radians(20.0f)) - 1e-4f) << "within the cone";
                break;
            case ParticleShape::Sphere:
                ASSERT_LE(glm::length(offset), 0.5f + 1e-4f);
                if (glm::length(offset) > 1e-3f) {
                    ASSERT_GT(glm::dot(dir, glm::normalize(offset)), 0.999f) << "outwards";
                }
                break;
        }
    }
    // A point has no extent to fill. For the others, particles bunched near the centre would pass
    // the upper limits above, so this asks for one beyond 0.4 of the 0.5 radius.
    if (c.shape != ParticleShape::Point) {
        EXPECT_GT(widest, 0.4f) << "the whole shape is used";
    }
}

INSTANTIATE_TEST_SUITE_P(ParticlesShape, ParticlesShape,
                         ::testing::Values(ShapeCase{"Point", ParticleShape::Point},
                                           ShapeCase{"Circle", ParticleShape::Circle},
                                           ShapeCase{"Cone", ParticleShape::Cone},
                                           ShapeCase{"Sphere", ParticleShape::Sphere}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ParticlesDraw, WritesOneFadingBillboardPerLiveParticle) {
    ParticleScene s;
    ParticleSystem* a = s.Effect("A");
    a->burstCount = 7;
    a->duration = 0.0f;
    a->startLifetime = 1.0f;
    a->startSizeMin = a->startSizeMax = 0.3f;
    a->startColor = {1.0f, 0.0f, 0.0f, 1.0f};
    a->endColor = {0.0f, 0.0f, 1.0f, 0.0f};
    ParticleSystem* b = s.Effect("B");
    b->rateOverTime = 64.0f;
    b->looping = true;
    // The 99 stale entries have to be gone after the frame; if the updater only appended, the size
    // below would be too large.
    engine::DrawLists::Billboards().resize(99);  // last frame's list goes
    s.Frames(1);
    EXPECT_EQ(engine::DrawLists::Billboards().size(), a->particleCount() + b->particleCount());
    s.Frames(32);  // half of A's life
    const auto& list = engine::DrawLists::Billboards();
    // The size is asserted before the loop indexes the first seven entries. B's share is read from
    // B itself, as its lifetime is left at the default.
    ASSERT_EQ(list.size(), 7u + b->particleCount());
    // At age 0.5 of a lifetime of 1, each colour channel is halfway between start and end: red
    // falls from 1 to 0.5, blue rises from 0 to 0.5 and alpha fades from 1 to 0.5.
    for (size_t i = 0; i < 7; ++i) {  // creation order: A's first
        EXPECT_FLOAT_EQ(list[i].size, 0.3f);
        EXPECT_EQ(list[i].position, a->particles()[i].position);
        EXPECT_NEAR(list[i].color.r, 0.5f, 1e-4f);
        EXPECT_NEAR(list[i].color.b, 0.5f, 1e-4f);
        EXPECT_NEAR(list[i].color.a, 0.5f, 1e-4f);
    }
    // A is only a little past half its life, so its 7 billboards are the ones that remain.
    b->gameObject().SetActive(false);
    s.Frames(1);
    EXPECT_EQ(engine::DrawLists::Billboards().size(), 7u) << "an inactive effect is not drawn";
}

namespace {
// Builds a fresh scene for every run, so the seed is the only thing that differs between two
// calls. Burst, rate, sphere shape and gravity are all in use, which brings emission and motion
// alike into the positions returned after 20 frames.
std::vector<glm::vec3> RunSparks(int seed) {
    ParticleScene s;
    ParticleSystem* ps = s.Effect("Sparks", {0.5f, 1.0f, 0.0f});
    ps->seed = seed;
    ps->shape = ParticleShape::Sphere;
    ps->radius = 0.3f;
    ps->burstCount = 20;
    ps->rateOverTime = 30.0f;
    ps->gravityModifier = 1.0f;
    s.Frames(20);
    std::vector<glm::vec3> out;
    for (const auto& p : ps->particles()) out.push_back(p.position);
    return out;
}
}  // namespace

TEST(ParticlesRandom, TheSameSeedGivesTheSameParticles) {
    const auto first = RunSparks(7);
    // Two empty results would compare equal and prove nothing.
    ASSERT_FALSE(first.empty());
    // Positions are compared exactly, without a tolerance, so any change in the order or number of
    // random draws between runs shows. The other seed rules out a seed that is ignored.
    EXPECT_EQ(RunSparks(7), first);
    EXPECT_NE(RunSparks(8), first);
}

TEST(ParticlesData, ReadsAnEffectTemplate) {
    engine::RegisterFxComponents();
    TempDir dir;
    dir.Write("templates/Confetti.json", R"({"name": "Confetti", "components": [{"type": "ParticleSystem",
        "burstCount": 12, "rateOverTime": 0, "duration": 0.5, "startLifetime": 0.75, "shape": "Cone",
        "angle": 30, "radius": 0.2, "startColor": [1, 0.5, 0, 1], "endColor": [1, 1, 0, 0],
        "gravityModifier": 0.3, "seed": 9}]})");
    engine::Assets::SetRoot(dir.path());
    {
        // The inner scope ends the runtime and lets go of the template before the asset root is
        // put back and the temporary folder goes.
        ParticleScene s;
        auto tpl = engine::Assets::LoadTemplate("Confetti");
        // The quaternion takes w first, so this is no rotation.
        engine::GameObject* o = tpl->Instantiate(*s.rt, glm::vec3(3.0f, 0.0f, 0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        auto* ps = o->GetComponent<ParticleSystem>();
        ASSERT_NE(ps, nullptr);
        EXPECT_EQ(ps->shape, ParticleShape::Cone);
        EXPECT_FLOAT_EQ(ps->angle, 30.0f);
        EXPECT_EQ(ps->startColor, glm::vec4(1.0f, 0.5f, 0.0f, 1.0f));
        s.Frames(1);
        EXPECT_EQ(ps->particleCount(), 12u);
        // 48 frames are 0.75 s exactly, the whole lifetime from the template, and emission ended
        // at 0.5 s.
        s.Frames(48);
        EXPECT_FALSE(ps->isPlaying()) << "0.75 s of life after the burst";
    }
    engine::Assets::SetRoot(HEADWAY_ASSETS_DIR);
}
