/*
 * Follows an anti-gravity bubble from waiting, through catching and lifting a head, to bursting at
 * the pickup. The fixture loads the simple level, runs one frame and keeps raw pointers to the
 * head, the prop and its rigidbody, which the tests read between frames. Tests of the lift first
 * call RunUntilCaught, because carrying starts only with the catch. Those that check the burst
 * also install a particle manager and read what was played from the recorder. The final test works
 * without the fixture, since it has to move the body before the level is loaded.
 */
#include <gtest/gtest.h>

#include "LevelScene.h"
#include "characters/Head.h"
#include "characters/HeadlessBody.h"
#include "engine/core/Template.h"
#include "engine/physics/Rigidbody.h"
#include "engine/softbody/SoftBody.h"
#include "presentation/ParticleManager.h"
#include "props/PropAntiGravity.h"

namespace {
// A particle manager that knows the bubble's burst.
void InstallBurstEffect(GameWorld& w) {
    auto* pmObject = w.rt->CreateObject("ParticleManager");
    // The object stays inactive until the table is filled, so the manager never becomes active
    // with an empty configuration.
    pmObject->SetActive(false);
    auto* particles = pmObject->AddComponent<ParticleManager>();
    ParticleManager::Config row;
    row.particle = Particles::BubbleBurst;
    row.particleEffect = engine::Assets::LoadTemplate("Effect_BubbleBurst");
    particles->particlesConfiguration = {row};
    pmObject->SetActive(true);
}

// The simple level with an anti-gravity bubble right under the falling head.
struct PropAntiGravityTest : ::testing::Test {
    GameWorld w;
    Head* head = nullptr;
    PropAntiGravity* prop = nullptr;
    engine::Rigidbody* rb = nullptr;
    glm::vec3 placed{-2.0f, 1.0f, 0.0f};

    void SetUp() override {
        auto level = SimpleLevel();
        // The head shares the bubble's x and starts 1.6 above its centre, so a plain fall brings
        // it into the trigger.
        level->headTransformConfig.position = {-2.0f, 2.6f, 0.0f};
        level->propConfigV2s.push_back(Prop(GameConstant::PropName::PropAntiGravity1, placed));
        LoadOneLevelScene(w, level);
        w.rt->Frame(1.0 / 60.0);
        head = w.rt->FindFirst<Head>();
        prop = w.rt->FindFirst<PropAntiGravity>();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use these
        // pointers without null checks of their own.
        ASSERT_TRUE(head && prop);
        rb = prop->m_RB.get();
        ASSERT_NE(rb, nullptr);
    }

    // Runs until the bubble has caught the head (at most two seconds).
    bool RunUntilCaught() {
        // The state is tested before each frame, so the loop stops right after the frame that made
        // the catch and callers measure from there. Reading it again for the result counts a catch
        // made in the 120th frame.
        for (int i = 0; i < 120 && !prop->HasStartedMoving(); ++i) w.rt->Frame(1.0 / 60.0);
        return prop->HasStartedMoving();
    }
};
}  // namespace

TEST_F(PropAntiGravityTest, UntouchedItWaitsWhereItWasPlaced) {
    // Four units to the left of the bubble, so the head passes it without touching.
    head->gameObject().transform().SetPosition({-6.0f, 2.6f, 0.0f});  // falls beside it
    w.Run(1.0);
    EXPECT_FALSE(prop->HasStartedMoving());
    EXPECT_TRUE(rb->isKinematic());
    EXPECT_NEAR(glm::distance(rb->position(), placed), 0.0f, 1e-5);
}

TEST_F(PropAntiGravityTest, TheFallingHeadIsCaughtAndCarriedUpHangingBelowIt) {
    ASSERT_TRUE(RunUntilCaught());
    engine::SoftBody* soft = head->gameObject().GetComponent<engine::SoftBody>();
    ASSERT_NE(soft, nullptr);
    EXPECT_EQ(prop->HeadMesh(), soft);
    EXPECT_EQ(head->gameObject().parent(), &prop->gameObject()) << "the head hangs in the prop's hierarchy";
    ASSERT_FALSE(soft->referencePoints().empty());
    // The layer is checked on each reference point's object, because the soft body is made of
    // several bodies and one left on its old layer would still collide by the old rules.
    for (const auto& point : soft->referencePoints())
        EXPECT_EQ(point.object.get()->layer(), PropAntiGravity::CARRIED_HEAD_LAYER);
    // The caught bubble is dynamic but free of gravity, so it can respond to forces without its
    // own weight pulling it down.
    EXPECT_FALSE(rb->isKinematic());
    EXPECT_FALSE(rb->useGravity());

    const float startY = rb->position().y;
    // The hanging distance is checked in every one of the 90 frames (1.5 s), not just at the end,
    // so a head that lags behind or swings for a moment fails too.
    for (int i = 0; i < 90; ++i) {
        w.rt->Frame(1.0 / 60.0);
        const glm::vec3 below = rb->position() - glm::vec3(0, PropAntiGravity::HEAD_DROP, 0);
        EXPECT_NEAR(glm::distance(head->transform().position(), below), 0.0f, 1e-3) << "frame " << i;
    }
    EXPECT_GT(rb->position().y, startY + 0.5f) << "it rises";
    EXPECT_NEAR(rb->position().x, placed.x, 1e-3) << "straight up";
    EXPECT_FALSE(head->IsGameOver());
}

TEST_F(PropAntiGravityTest, ItCatchesOnceOnlyAndNeverASecondHead) {
    ASSERT_TRUE(RunUntilCaught());
    // Every sub-body of the head goes in and out of the trigger while it is carried.
    w.Run(1.0);
    // The number of subscribers shows whether a repeated trigger contact ran the catch again: a
    // second run would add another one.
    EXPECT_EQ(head->onHeadBeingPickedUp.size(), 1u) << "subscribed once";
    EXPECT_EQ(head->gameObject().parent(), &prop->gameObject());

    auto other = engine::Assets::LoadTemplate("JellyMan_Head");
    // Six units to the right of the bubble, too far for a trigger contact, so the direct call
    // below is the only thing that could catch this head.
    engine::GameObject* second = other->Instantiate(*w.rt, {4.0f, 3.0f, 0.0f}, glm::quat(1, 0, 0, 0));
    w.rt->Frame(1.0 / 60.0);
    Head* head2 = second->GetComponent<Head>();
    engine::SoftBody* soft2 = second->GetComponent<engine::SoftBody>();
    ASSERT_TRUE(head2 && soft2 && !soft2->referencePoints().empty());
    // Remembered before the call, since a refused head must keep its layer as well as its parent
    // and its empty subscriber list.
    const int layerBefore = soft2->referencePoints().front().object.get()->layer();

    prop->StartMovingUp(*head2);
    EXPECT_EQ(second->parent(), nullptr);
    EXPECT_TRUE(head2->onHeadBeingPickedUp.empty());
    EXPECT_EQ(soft2->referencePoints().front().object.get()->layer(), layerBefore);
    EXPECT_EQ(prop->HeadMesh(), head->gameObject().GetComponent<engine::SoftBody>()) << "still the first head";
    w.Run(0.5);
    const glm::vec3 below = rb->position() - glm::vec3(0, PropAntiGravity::HEAD_DROP, 0);
    EXPECT_NEAR(glm::distance(head->transform().position(), below), 0.0f, 1e-3);
    EXPECT_GT(glm::distance(second->transform().position(), below), 2.0f);
}

TEST_F(PropAntiGravityTest, HoweverStrongTheLiftTheRiseIsCutBackToTenEveryFrame) {
    ASSERT_TRUE(RunUntilCaught());
    // A lift this large would pass the limit almost at once, so the cap has to act in each frame
    // for the loop to succeed.
    prop->m_PropMoveSpeed = 1.0e5f;
    float fastest = 0.0f;
    for (int i = 0; i < 240; ++i) {
        w.rt->Frame(1.0 / 60.0);
        const float speed = glm::length(rb->velocity());
        EXPECT_LE(speed, PropAntiGravity::MAX_SPEED + 1e-3f) << "frame " << i;
        fastest = std::max(fastest, speed);
    }
    // Without this lower bound, a bubble that hardly moved would satisfy the cap check as well.
    EXPECT_GT(fastest, 9.99f) << "the lift is strong enough to reach the cap";
}

TEST_F(PropAntiGravityTest, TheFanSpinsOnlyWhileItRises) {
    engine::GameObject* fan = prop->m_Fan.get();
    ASSERT_NE(fan, nullptr);
    const glm::quat still = fan->transform().localRotation();
    head->gameObject().transform().SetPosition({-6.0f, 2.6f, 0.0f});
    w.Run(0.5);
    // The dot product of two equal unit quaternions is 1, so this compares whole rotations without
    // the jumps of Euler angles.
    EXPECT_NEAR(glm::dot(fan->transform().localRotation(), still), 1.0f, 1e-6);
    head->gameObject().transform().SetPosition({-2.0f, 2.6f, 0.0f});
    ASSERT_TRUE(RunUntilCaught());
    const float before = fan->transform().localEulerAngles().z;
    w.rt->Frame(0.01);  // 10 degrees at 1000 degrees a second
    float turned = fan->transform().localEulerAngles().z - before;
    // Euler angles wrap at 360: a turn from 355 to 5 degrees gives -350, and adding 360 restores
    // the real 10.
    if (turned < 0) turned += 360.0f;
    EXPECT_NEAR(turned, 10.0f, 1e-2);
}

TEST_F(PropAntiGravityTest, ThePickupBurstsTheBubbleAndTheHeadSurvivesIt) {
    InstallBurstEffect(w);
    ASSERT_TRUE(RunUntilCaught());
    w.Run(0.5);
    // The reference can still be asked after the object is destroyed, when the raw prop pointer
    // must no longer be used. The position is copied for the same reason.
    const engine::ObjectRef propObject = prop->gameObject().ref();
    const glm::vec3 at = rb->transform().position();
    // Cleared right before the pickup, so that the single particle entry expected below can come
    // only from it.
    engine::Recorder::Clear();
    // Only errors logged from here on count against the pickup; the loop at the end starts at this
    // index.
    const size_t errorsBefore = w.Messages(engine::LogLevel::Error).size();
    head->ContinueInteraction();  // the body's hands have taken hold of the head
    w.rt->Frame(1.0 / 60.0);

    EXPECT_EQ(propObject.get(), nullptr) << "the bubble is gone";
    // Fatal on purpose, because the next check goes through the head pointer.
    ASSERT_NE(w.rt->FindFirst<Head>(), nullptr) << "the head is not";
    EXPECT_EQ(head->gameObject().parent(), nullptr) << "the body took it out of the bubble";
    const auto played = engine::Recorder::Category("particles");
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0]["name"], "BubbleBurst");
    EXPECT_NEAR(played[0]["position"][0].get<float>(), at.x, 1e-4);
    EXPECT_NEAR(played[0]["position"][1].get<float>(), at.y, 1e-4);
    const auto errors = w.Messages(engine::LogLevel::Error);
    for (size_t i = errorsBefore; i < errors.size(); ++i) ADD_FAILURE() << errors[i];
}

TEST(PropAntiGravityWinTest, TheBubbleCarriesTheHeadIntoItsBodysGoalAndBurstsAtThePickup) {
    GameWorld w;
    auto level = SimpleLevel();
    level->headTransformConfig.position = {-2.0f, 2.6f, 0.0f};
    level->bodyTransformConfig.position = {-0.8f, 6.0f, 0.0f};  // in the air, its goal zone over the bubble's way
    level->propConfigV2s.push_back(Prop(GameConstant::PropName::PropAntiGravity1, {-2.0f, 1.0f, 0.0f}));
    LoadOneLevelScene(w, level);
    w.rt->Frame(1.0 / 60.0);
    InstallBurstEffect(w);
    auto* prop = w.rt->FindFirst<PropAntiGravity>();
    auto* body = w.rt->FindFirst<HeadlessBody>();
    ASSERT_TRUE(prop && body);
    const engine::ObjectRef propObject = prop->gameObject().ref();

    bool reached = false;
    auto reporting = Velmo::Tech::EventManager::StartListening(Velmo::Settings::Events::OnTargetReachedGoal,
                                                               [&](const std::any&) { reached = true; });
    // The loop ends with the frame that raises the event, or after six seconds. The checks below
    // therefore see the state at the pickup itself: the bubble already gone and the head already
    // at the neck.
    for (int i = 0; i < 6 * 60 && !reached; ++i) w.rt->Frame(1.0 / 60.0);
    ASSERT_TRUE(reached) << "the head was carried home";
    EXPECT_EQ(propObject.get(), nullptr) << "the bubble burst";
    const auto played = engine::Recorder::Category("particles");
    int bursts = 0;
    // The recorder is not cleared in this test, so bursts are counted by name and other effects
    // are ignored.
    for (const auto& p : played) bursts += p["name"] == "BubbleBurst";
    EXPECT_EQ(bursts, 1);
    EXPECT_TRUE(body->IsPickupInitiated());
    Head* head = body->GetHead();
    ASSERT_NE(head, nullptr);
    EXPECT_FALSE(head->gameObject().IsDestroyed()) << "the head outlives the bubble";
    EXPECT_NEAR(glm::distance(head->transform().position(), body->placeholderHeadPosition()), 0.0f, 1e-3)
        << "and is carried to the neck";
}
