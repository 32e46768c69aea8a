/*
 * Checks that a prop hangs kinematic in the air until the game start event arrives, then falls
 * under physics. Most tests raise OnGameStart directly on the event bus the fixture sets up, and
 * look at the body's kinematic flag at once and at its height after some frames. The last one
 * builds a whole level scene and reaches the same event through a finger going down and up.
 */
#include <gtest/gtest.h>

#include "LevelScene.h"
#include "engine/input/InputSystem.h"
#include "play/LevelController.h"
#include "engine/core/Template.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "framework/EventDelegateManager.h"
#include "framework/EventManager.h"
#include "props/NonKinematicAfterTouch.h"

using Velmo::Settings::Events;
using Velmo::Tech::EventManager;

namespace {
// The stone ball prop held in the air above a floor, with the event buses of a level scene.
struct NonKinematicAfterTouchTest : ::testing::Test {
    GameWorld w;
    engine::GameObject* stone = nullptr;
    engine::Rigidbody* rb = nullptr;
    void SetUp() override {
        // The buses come before the stone, so they exist by the time its component can subscribe.
        w.rt->CreateObject("EventManager")->AddComponent<EventManager>();
        w.rt->CreateObject("EventDelegateManager")->AddComponent<EventDelegateManager>();
        auto* floor = w.rt->CreateObject("Floor");
        // One unit high and centred on the origin, so the floor's top is at y = 0.5, the first
        // term in the resting heights below.
        floor->AddComponent<engine::BoxCollider>()->SetSize({20, 1, 1});
        stone = engine::Assets::LoadTemplate("SphereStone")->Instantiate(*w.rt, {0, 4, 0}, glm::quat(1, 0, 0, 0));
        rb = stone->GetComponent<engine::Rigidbody>();
        ASSERT_TRUE(rb && stone->GetComponent<NonKinematicAfterTouch>());
    }
};
}  // namespace

TEST_F(NonKinematicAfterTouchTest, ItHangsStillUntilPlayBeginsThenFallsAndLands) {
    w.Run(1.0);
    EXPECT_TRUE(rb->isKinematic());
    EXPECT_FLOAT_EQ(stone->transform().position().y, 4.0f);

    EventManager::TriggerEvent(Events::OnGameStart, std::any{});
    EXPECT_FALSE(rb->isKinematic());
    w.Run(0.3);
    EXPECT_LT(stone->transform().position().y, 3.7f) << "falling";
    w.Run(2.0);
    // Floor top 0.5 plus 0.6 from the stone's centre to its underside: it rests at about 1.1.
    EXPECT_NEAR(stone->transform().position().y, 0.5f + 0.6f, 0.05f) << "resting on the floor";
}

TEST_F(NonKinematicAfterTouchTest, ARockWaitsForPlayToo) {
    // A rock that rolled from the scene's start would put a level on a clock
    // before the player has even looked at it.
    engine::GameObject* rock = engine::Assets::LoadTemplate("Rock")->Instantiate(*w.rt, {3, 4, 0}, glm::quat(1, 0, 0, 0));
    // Placed at x = 3 the rock is still over the floor, which reaches to x = 10, and clear of the
    // stone at x = 0 that the same event releases.
    auto* body = rock->GetComponent<engine::Rigidbody>();
    ASSERT_NE(body, nullptr);
    w.Run(1.0);
    EXPECT_TRUE(body->isKinematic());
    EXPECT_FLOAT_EQ(rock->transform().position().y, 4.0f);
    EventManager::TriggerEvent(Events::OnGameStart, std::any{});
    w.Run(2.0);
    EXPECT_NEAR(rock->transform().position().y, 0.5f + 0.5f, 0.05f) << "fallen onto the floor";
}

TEST_F(NonKinematicAfterTouchTest, PlayBeginningBeforeItsFirstFrameStillWakesIt) {
    // No frame has run since SetUp, so this passes only if the stone is already listening once it
    // is instantiated.
    EventManager::TriggerEvent(Events::OnGameStart, 42);  // the payload plays no part
    EXPECT_FALSE(rb->isKinematic());
    w.Run(0.5);
    EXPECT_LT(stone->transform().position().y, 3.0f);
}

TEST_F(NonKinematicAfterTouchTest, LaterStartsChangeNothingAndADisabledOneDoesNotListen) {
    w.Run(0.1);
    auto* wake = stone->GetComponent<NonKinematicAfterTouch>();
    wake->SetEnabled(false);
    EventManager::TriggerEvent(Events::OnGameStart, std::any{});
    EXPECT_TRUE(rb->isKinematic()) << "not listening while disabled";

    wake->SetEnabled(true);
    EventManager::TriggerEvent(Events::OnGameStart, std::any{});
    EXPECT_FALSE(rb->isKinematic());
    w.Run(0.5);
    // No frame runs between this reading and the comparison, so gravity cannot change the velocity
    // and exact equality is a fair check.
    const glm::vec3 v = rb->velocity();
    EventManager::TriggerEvent(Events::OnGameStart, std::any{});
    EXPECT_FALSE(rb->isKinematic());
    EXPECT_EQ(rb->velocity(), v) << "a second start does not stop or reset it";
}

TEST_F(NonKinematicAfterTouchTest, ItOutlivesTheEventBus) {
    w.Run(0.1);
    // The order matters: the bus has to be gone before the stone is destroyed, so that the stone's
    // teardown finds no bus to unsubscribe from.
    w.rt->DestroyImmediate(w.rt->Find("EventManager"));
    w.rt->DestroyImmediate(stone);  // unsubscribing with the bus gone
    w.Run(0.1);
    EXPECT_TRUE(w.Messages(engine::LogLevel::Error).empty());
}

TEST(NonKinematicAfterTouchLevelTest, TheFirstFingerLiftOfALevelSetsTheStoneFalling) {
    engine::InputSystem input;  // outlives the world that runs it
    GameWorld w;
    w.rt->AddSystem(&input);
    auto level = SimpleLevel();
    level->propConfigV2s.push_back(Prop(GameConstant::PropName::SphereStone, {1, 4, 0}));
    LevelSceneConfig cfg;
    cfg.levels = {level};
    cfg.constant = ShippedGameConstant();
    w.rt->SetBuildList({"level"});
    // The factory is stored and called when the scene loads, so it captures its own copy of the
    // config.
    w.rt->SetSceneFactory([cfg](engine::Runtime& rt, int) {
        InstallLevelSceneObjects(rt, cfg);
        rt.CreateObject("LevelController")->AddComponent<LevelController>();
    });
    w.rt->LoadScene(0);
    w.Run(0.5);
    // The scene creates the stone from the level's prop list, so the test has no pointer to it and
    // looks it up by its component.
    auto* wake = w.rt->FindFirst<NonKinematicAfterTouch>();
    ASSERT_NE(wake, nullptr);
    engine::GameObject* o = &wake->gameObject();
    EXPECT_NEAR(o->transform().position().y, 4.0f, 1e-5) << "held before play";

    // Each push is followed by one frame, which gives the input system its turn before the check.
    // Down and up use the same point, so a plain tap is enough to begin play.
    input.Push({engine::InputEvent::Type::Down, 0, {100, 100}, true});
    w.rt->Frame(1.0 / 60.0);
    EXPECT_TRUE(o->GetComponent<engine::Rigidbody>()->isKinematic()) << "a finger down is not yet play";
    input.Push({engine::InputEvent::Type::Up, 0, {100, 100}, true});
    w.rt->Frame(1.0 / 60.0);
    EXPECT_FALSE(o->GetComponent<engine::Rigidbody>()->isKinematic());
    w.Run(0.5);
    EXPECT_LT(o->transform().position().y, 3.0f);
}
