/*
 * Steps a balloon's body through the physics and checks how its lift changes and what motion
 * results. The balloon stays kinematic until MoveUp frees it; from then on each step moves the
 * lift by seven towards 700 and pushes the body up with it. The fixture builds a bare balloon with
 * round numbers so that speeds can be worked out by hand, and the last test uses the real prop
 * template.
 */
#include <gtest/gtest.h>

#include "GameWorld.h"
#include "engine/core/Assets.h"
#include "engine/core/Template.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "props/Balloon.h"

namespace {
// A balloon of mass 10 without gravity or drag, held still until it is told to rise.
struct BalloonTest : ::testing::Test {
    GameWorld w;
    Balloon* balloon = nullptr;
    engine::Rigidbody* rb = nullptr;
    void SetUp() override {
        auto* go = w.rt->CreateObject("Balloon");
        go->transform().SetPosition({0, 5, 0});
        rb = go->AddComponent<engine::Rigidbody>();
        rb->SetMass(10);
        rb->SetUseGravity(false);
        rb->SetKinematic(true);
        go->AddComponent<engine::CircleCollider>()->SetRadius(0.5f);
        balloon = go->AddComponent<Balloon>();
        w.rt->Frame(0.02);  // its first frame: it takes its body
    }
    // One frame of exactly one physics step.
    void Step() { w.rt->Frame(0.02); }
};
}  // namespace

TEST_F(BalloonTest, KinematicItIsInertAndKeepsItsStartingLift) {
    for (int i = 0; i < 20; ++i) Step();
    EXPECT_FLOAT_EQ(balloon->m_CurrentForce, 300.0f);
    EXPECT_EQ(rb->velocity(), glm::vec3(0.0f));
    EXPECT_FLOAT_EQ(rb->position().y, 5.0f);
}

TEST_F(BalloonTest, TheLiftClimbsBySevenEachStepFrom307To700AtThe58thAndStays) {
    balloon->MoveUp();
    EXPECT_FALSE(rb->isKinematic());
    std::vector<float> lift;
    for (int i = 0; i < 70; ++i) {
        Step();
        // Read after the step, so lift[i] is the value left by step i + 1.
        lift.push_back(balloon->m_CurrentForce);
    }
    EXPECT_FLOAT_EQ(lift[0], 307.0f);
    EXPECT_FLOAT_EQ(lift[1], 314.0f);
    // 300 + 57 * 7 = 699. One more full seven would give 706, so the 58th step is cut short at
    // 700.
    EXPECT_FLOAT_EQ(lift[56], 699.0f) << "57th step";
    EXPECT_FLOAT_EQ(lift[57], 700.0f) << "58th step";
    for (size_t i = 57; i < lift.size(); ++i) EXPECT_FLOAT_EQ(lift[i], 700.0f) << "step " << i + 1;
    for (size_t i = 1; i < lift.size(); ++i) EXPECT_GE(lift[i], lift[i - 1]) << "the lift never drops";
}

TEST_F(BalloonTest, TheLiftIsARealUpwardForceOnItsBody) {
    balloon->MoveUp();
    Step();
    // One step of 307 N on 10 kg: 0.614 m/s upward.
    EXPECT_NEAR(rb->velocity().y, 307.0f / 10.0f * 0.02f, 1e-3);
    EXPECT_NEAR(rb->velocity().x, 0.0f, 1e-6);
    double sum = 0;
    for (int i = 0; i < 9; ++i) {
        Step();
        sum += balloon->m_CurrentForce;
    }
    // `sum` holds steps 2 to 10, 314 up to 370, which is 3078. With the first 307 that makes 3385,
    // and 3385 / 10 * 0.02 = 6.77 m/s.
    EXPECT_NEAR(rb->velocity().y, (307.0 + sum) / 10.0 * 0.02, 1e-2);
    EXPECT_GT(rb->position().y, 5.5f);
}

TEST_F(BalloonTest, ALiftAboveItsMaximumComesDownToItBySevenEachStep) {
    balloon->m_CurrentForce = 720.0f;
    balloon->MoveUp();
    Step();
    EXPECT_FLOAT_EQ(balloon->m_CurrentForce, 713.0f);
    Step();
    Step();
    Step();
    // The lift goes 720, 713, 706; a further full seven would pass the maximum, yet by the fourth
    // step it reads exactly 700.
    EXPECT_FLOAT_EQ(balloon->m_CurrentForce, 700.0f);
}

TEST(BalloonTemplateTest, TheBalloonPropHangsStillUntilItIsToldToRiseThenClimbs) {
    GameWorld w;
    auto t = engine::Assets::LoadTemplate("BalloonWithAttatchPoint");
    ASSERT_TRUE(t);
    // glm's quaternion constructor takes w first, so this is the identity: the prop hangs
    // unrotated.
    engine::GameObject* prop = t->Instantiate(*w.rt, {0, 3, 0}, glm::quat(1, 0, 0, 0));
    auto* balloon = prop->GetComponent<Balloon>();
    ASSERT_NE(balloon, nullptr);
    w.Run(1.0);
    EXPECT_NEAR(prop->transform().position().y, 3.0f, 1e-5) << "held until a chain is tied to it";
    balloon->MoveUp();
    w.Run(1.5);
    const float y = prop->transform().position().y;
    EXPECT_GT(y, 5.0f) << "rises";
    EXPECT_LT(y, 20.0f) << "at a readable pace";
    EXPECT_TRUE(w.Messages(engine::LogLevel::Error).empty());
}
