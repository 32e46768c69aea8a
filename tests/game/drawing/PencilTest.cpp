// The decorative pencil: it rocks about its own x axis from its enable until
// the first finger lift, and nothing but a new enable rocks it again.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "GameWorld.h"
#include "drawing/Pencil.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"

namespace {
using Type = engine::InputEvent::Type;

// Lean, turn about y, no roll: the rock about the local x axis then adds to the first angle.
constexpr glm::vec3 kStart{20.0f, 90.0f, 0.0f};

struct PencilTest : ::testing::Test {
    GameWorld w;
    engine::InputSystem input;
    engine::GameObject* object = nullptr;
    Pencil* pencil = nullptr;

    void SetUp() override {
        w.rt->AddSystem(&input);
        object = w.rt->CreateObject("Pencil");
        object->transform().SetLocalEulerAngles(kStart);
        pencil = object->AddComponent<Pencil>();
    }
    void TearDown() override { w.rt->RemoveSystem(&input); }

    // Degrees about the local x axis from `from` (the rotation when enabled).
    float Rock(const glm::vec3& from = kStart) const {
        const glm::quat rel = glm::inverse(engine::EulerToQuat(from)) * object->transform().localRotation();
        EXPECT_NEAR(rel.y, 0.0f, 1e-4f) << "the pencil turns about its x axis only";
        EXPECT_NEAR(rel.z, 0.0f, 1e-4f) << "the pencil turns about its x axis only";
        return glm::degrees(2.0f * std::atan2(rel.x, rel.w));
    }
    void Frames(int n, float dt) {
        for (int i = 0; i < n; ++i) w.rt->Frame(dt);
    }
    void Touch(Type type) {
        input.Push({type, 0, {100.0f, 100.0f}, false});
        w.rt->Frame(0.05f);
    }
};

// The angle at a time into a cycle, with the default ease (out-quad) of each half.
float Expected(float t) {
    const auto outQuad = [](float f) { return f * (2.0f - f); };
    const float local = std::fmod(t, 2.0f * Pencil::HALF_CYCLE);
    if (local <= Pencil::HALF_CYCLE) return Pencil::ROCK_ANGLE * outQuad(local / Pencil::HALF_CYCLE);
    return Pencil::ROCK_ANGLE - 2.0f * Pencil::ROCK_ANGLE * outQuad(local / Pencil::HALF_CYCLE - 1.0f);
}
}  // namespace

TEST_F(PencilTest, AnUntouchedPencilRocksForAThousandCyclesAndStopsAtTheEndOfTheLast) {
    EXPECT_EQ(pencil->euler, engine::QuatToEuler(engine::EulerToQuat(kStart)));
    EXPECT_TRUE(pencil->seq.IsPlaying());
    EXPECT_FLOAT_EQ(pencil->seq.duration(), 2.0f * Pencil::HALF_CYCLE);
    // Frames of 0.1 s land on quarter and three-quarter cycles and on the
    // cycle ends, where each cycle starts again from the starting rotation.
    const float dt = 0.1f;
    struct Probe {
        int frames;  // since the start
        float degrees;
    } probes[] = {
        {1, Expected(0.1f)},  // half way up: out-quad is at 3/4
        {2, 6.0f},            // the top
        {3, Expected(0.3f)},  // half way down
        {4, 0.0f},            // a cycle end: back at the start
        {5, Expected(0.1f)},
        {3993, Expected(0.1f)},  // 399.3 s: a quarter into cycle 999
        {3998, 6.0f},            // the top of the last cycle
        {3999, Expected(0.3f)},
    };
    int done = 0;
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.frames);
        Frames(p.frames - done, dt);
        done = p.frames;
        EXPECT_NEAR(Rock(), p.degrees, 0.02f);
        EXPECT_TRUE(pencil->seq.IsActive());
    }
    EXPECT_NEAR(Expected(0.1f), 4.5f, 1e-5f);
    EXPECT_NEAR(Expected(0.3f), -3.0f, 1e-5f);
    // 400 s: the last cycle ends at the bottom and the pencil stays there.
    Frames(1, dt);
    EXPECT_FALSE(pencil->seq.IsActive());
    EXPECT_NEAR(Rock(), -Pencil::ROCK_ANGLE, 0.02f);
    Frames(10, dt);
    EXPECT_NEAR(Rock(), -Pencil::ROCK_ANGLE, 0.02f);
    EXPECT_EQ(w.tweens.tweenCount(), 0u);
}

TEST_F(PencilTest, TheFirstLiftAnywhereStopsItForGoodAndALaterTouchDoesNotRestartIt) {
    Frames(1, 0.05f);
    const float before = Rock();
    Touch(Type::Down);  // a finger coming down changes nothing
    EXPECT_TRUE(pencil->seq.IsPlaying());
    EXPECT_NE(Rock(), before);
    Touch(Type::Move);
    Touch(Type::Up);
    EXPECT_FALSE(pencil->seq.IsPlaying());
    const float stopped = Rock();
    Frames(20, 0.05f);
    EXPECT_FLOAT_EQ(Rock(), stopped) << "paused where the lift found it";

    Touch(Type::Down);
    Frames(5, 0.05f);
    Touch(Type::Up);
    Frames(20, 0.05f);
    EXPECT_FALSE(pencil->seq.IsPlaying());
    EXPECT_FLOAT_EQ(Rock(), stopped);
}

TEST_F(PencilTest, ADisablePausesItAndAnEnableRocksAgainFromWhereItStands) {
    Frames(1, 0.1f);
    EXPECT_NEAR(Rock(), 4.5f, 0.02f);
    pencil->SetEnabled(false);
    Frames(7, 0.1f);
    EXPECT_NEAR(Rock(), 4.5f, 0.02f) << "paused while disabled";
    const glm::vec3 held = object->transform().eulerAngles();

    pencil->SetEnabled(true);
    EXPECT_NEAR(pencil->euler.x, held.x, 1e-3f);
    EXPECT_EQ(w.tweens.tweenCount(), 1u) << "the paused sequence is replaced, not kept";
    struct Probe {
        int frames;
        float degrees;  // from the rotation held at the enable
    } probes[] = {{1, 4.5f}, {1, 6.0f}, {1, -3.0f}, {1, 0.0f}};
    for (const Probe& p : probes) {
        Frames(p.frames, 0.1f);
        EXPECT_NEAR(Rock(held), p.degrees, 0.02f);
    }
    // Disabled, lifted, enabled: the lift while disabled is not heard.
    pencil->SetEnabled(false);
    Touch(Type::Down);
    Touch(Type::Up);
    pencil->SetEnabled(true);
    Frames(1, 0.1f);
    EXPECT_TRUE(pencil->seq.IsPlaying());
}
