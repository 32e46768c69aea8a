// The free-flying camera: the input axes, capped at length 1 and squared,
// push its body along its right and forward (or up) axes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "GameWorld.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Rigidbody.h"
#include "presentation/CameraMove.h"

namespace {

struct InputCase {
    const char* name;
    float horizontal, vertical;
    glm::vec3 shaped;  // (right, 0, forward) after the cap and the square
};
void PrintTo(const InputCase& c, std::ostream* os) { *os << c.name; }

constexpr float kHalfRoot2 = 0.70710678f;
const InputCase kInputs[] = {
    {"AtRest", 0, 0, {0, 0, 0}},
    {"FullRight", 1, 0, {1, 0, 0}},
    {"FullBack", 0, -1, {0, 0, -1}},
    {"HalfRightIsAQuarter", 0.5f, 0, {0.25f, 0, 0}},
    {"SmallDeflectionIsGentle", 0, 0.2f, {0, 0, 0.04f}},
    // Length sqrt(2): capped at 1 before the square, the direction kept.
    {"DiagonalFullDeflectionIsCappedAtOne", 1, 1, {kHalfRoot2, 0, kHalfRoot2}},
    {"UnitLengthDiagonalKeepsItsLength", 0.6f, -0.8f, {0.6f, 0, -0.8f}},
    {"ShortDiagonalSquared", -0.3f, 0.4f, {-0.3f * 0.5f, 0, 0.4f * 0.5f}},
};

class CameraMoveInput : public ::testing::TestWithParam<InputCase> {};

TEST_P(CameraMoveInput, TheInputKeepsItsDirectionWithItsLengthCappedAndSquared) {
    const InputCase& c = GetParam();
    const glm::vec3 shaped = CameraMove::ShapeInput(c.horizontal, c.vertical);
    EXPECT_NEAR(shaped.x, c.shaped.x, 1e-6f);
    EXPECT_EQ(shaped.y, 0.0f);
    EXPECT_NEAR(shaped.z, c.shaped.z, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(, CameraMoveInput, ::testing::ValuesIn(kInputs),
                         [](const auto& info) { return std::string(info.param.name); });

// A camera pitched to look up the plane: its forward axis is world +y and its
// right axis world +x, so both pushes show in the plane physics.
class CameraMoveBody : public ::testing::TestWithParam<InputCase> {
protected:
    void SetUp() override {
        w.rt->AddSystem(&input);
        engine::GameObject* o = w.rt->CreateObject("Main Camera");
        o->transform().SetLocalPosition({0, 8, -21});
        o->transform().SetLocalEulerAngles({-90, 0, 0});
        body = o->AddComponent<engine::Rigidbody>();
        body->SetUseGravity(false);
        body->SetMass(2.0f);
        move = o->AddComponent<CameraMove>();
        move->m_MovementForce = 10.0f;
    }
    void TearDown() override { w.rt->RemoveSystem(&input); }

    GameWorld w;
    engine::InputSystem input;
    engine::Rigidbody* body = nullptr;
    CameraMove* move = nullptr;
};

TEST_P(CameraMoveBody, EachFramesForceMovesTheBodyAlongTheCamerasAxes) {
    const InputCase& c = GetParam();
    input.SetAxis("Horizontal", c.horizontal);
    input.SetAxis("Vertical", c.vertical);
    const float dt = static_cast<float>(engine::Time::fixedDeltaTime());
    // First frame: Start takes the body, Update reads the input, which the
    // next frame's step pushes with.
    w.rt->Frame(dt);
    EXPECT_EQ(body->velocity(), glm::vec3(0.0f));
    w.rt->Frame(dt);
    const glm::vec3 expected = glm::vec3(c.shaped.x, c.shaped.z, 0.0f) * move->m_MovementForce / body->mass() * dt;
    const glm::vec3 v = body->velocity();
    EXPECT_NEAR(v.x, expected.x, 1e-4f);
    EXPECT_NEAR(v.y, expected.y, 1e-4f);
    if (c.horizontal == 0.0f && c.vertical == 0.0f) {
        EXPECT_EQ(v, glm::vec3(0.0f));  // at rest: no force at all
        EXPECT_EQ(body->transform().position(), glm::vec3(0, 8, -21));
    }
}

INSTANTIATE_TEST_SUITE_P(, CameraMoveBody, ::testing::ValuesIn(kInputs),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CameraMove, WithVerticalMovesUpTheVerticalAxisPushesAlongTheCamerasUp) {
    GameWorld w;
    engine::InputSystem input;
    w.rt->AddSystem(&input);
    engine::GameObject* o = w.rt->CreateObject("Main Camera");
    o->transform().SetLocalPosition({0, 8, -21});
    auto* body = o->AddComponent<engine::Rigidbody>();
    body->SetUseGravity(false);
    auto* move = o->AddComponent<CameraMove>();
    move->m_VerticalMovesUp = true;
    input.SetAxis("Vertical", 1.0f);
    for (int i = 0; i < 10; ++i) w.rt->Frame(0.02f);
    EXPECT_GT(body->velocity().y, 0.0f);
    EXPECT_NEAR(body->velocity().x, 0.0f, 1e-6f);
    EXPECT_GT(o->transform().position().y, 8.0f);
    EXPECT_EQ(o->transform().position().z, -21.0f);
    w.rt->RemoveSystem(&input);
}

// The velocity a full push to the right gives in `seconds`, at frames of `frameDt`.
float VelocityAfter(double seconds, float frameDt) {
    GameWorld w;
    engine::InputSystem input;
    w.rt->AddSystem(&input);
    engine::GameObject* o = w.rt->CreateObject("Main Camera");
    auto* body = o->AddComponent<engine::Rigidbody>();
    body->SetUseGravity(false);
    o->AddComponent<CameraMove>();
    w.rt->Frame(frameDt);  // the first frame reads the input...
    input.SetAxis("Horizontal", 1.0f);
    w.rt->Frame(frameDt);  // ...as of this frame
    w.Run(seconds, frameDt);
    const float v = body->velocity().x;
    w.rt->RemoveSystem(&input);
    return v;
}

TEST(CameraMove, ThePushIsTheSameAtAnyFrameRate) {
    const float atFifty = VelocityAfter(0.4, 0.02f);
    EXPECT_GT(atFifty, 0.0f);
    EXPECT_NEAR(VelocityAfter(0.4, 0.005f), atFifty, atFifty * 0.02f);  // four frames a step
    EXPECT_NEAR(VelocityAfter(0.4, 0.04f), atFifty, atFifty * 0.02f);   // two steps a frame
}

}  // namespace
