// Presses on collision shapes through the main camera: a finger that goes
// down on a shape and comes up over that same shape is a press of that shape's
// object, heard by each of its live components once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/picking/ShapePressSystem.h"
#include "engine/render/Camera.h"

namespace {

using physics_test::PhysicsScene;

class PressCounter : public engine::Component {
public:
    int presses = 0;
    void OnPressReleasedOverShape() override { ++presses; }
};

struct PressCase {
    const char* name;
    const char* downOn;  // "Switch", "Other" or "" (the empty playfield)
    const char* upOn;
    int switchPresses;
    int otherPresses;
};
void PrintTo(const PressCase& c, std::ostream* os) { *os << c.name; }

class ShapePress : public ::testing::TestWithParam<PressCase> {
protected:
    void SetUp() override {
        engine::Screen::Set(540, 960, 60);
        scene.rt->AddSystem(&input);
        scene.rt->AddSystem(&presses);
        engine::GameObject* camera = scene.Object("Main Camera", {0, 0, -10});
        camera->SetTag("MainCamera");
        camera->AddComponent<engine::Camera>();
        // Two boxes side by side in the plane; nothing at the screen's top.
        engine::GameObject* on = scene.StaticBox("Switch", {-2, 0, 0}, {1.5f, 1.5f, 1});
        engine::GameObject* other = scene.StaticBox("Other", {2, 0, 0}, {1.5f, 1.5f, 1});
        switchCounter = on->AddComponent<PressCounter>();
        secondOnSwitch = on->AddComponent<PressCounter>();
        otherCounter = other->AddComponent<PressCounter>();
        scene.Steps(1);
    }
    void TearDown() override {
        scene.rt->RemoveSystem(&presses);
        scene.rt->RemoveSystem(&input);
    }
    glm::vec2 ScreenOf(const std::string& what) const {
        if (what.empty()) return {270, 40};  // above both boxes
        const engine::GameObject* o = scene.rt->Find(what);
        const glm::vec3 s = engine::Camera::main()->WorldToScreenPoint(o->transform().position());
        return {s.x, s.y};
    }
    void Press(const std::string& downOn, const std::string& upOn, int finger = 0) {
        input.Push({engine::InputEvent::Type::Down, finger, ScreenOf(downOn), false});
        scene.Steps(1);
        input.Push({engine::InputEvent::Type::Move, finger, ScreenOf(upOn), false});
        scene.Steps(1);
        input.Push({engine::InputEvent::Type::Up, finger, ScreenOf(upOn), false});
        scene.Steps(1);
    }

    PhysicsScene scene;
    engine::InputSystem input;
    engine::ShapePressSystem presses;
    PressCounter* switchCounter = nullptr;
    PressCounter* secondOnSwitch = nullptr;
    PressCounter* otherCounter = nullptr;
};

TEST_P(ShapePress, OnlyADownAndUpOverTheSameShapePressIt) {
    const PressCase& c = GetParam();
    Press(c.downOn, c.upOn);
    EXPECT_EQ(switchCounter->presses, c.switchPresses);
    EXPECT_EQ(secondOnSwitch->presses, c.switchPresses);  // every component of the object hears it
    EXPECT_EQ(otherCounter->presses, c.otherPresses);
}

INSTANTIATE_TEST_SUITE_P(, ShapePress,
                         ::testing::Values(PressCase{"DownAndUpOnIt", "Switch", "Switch", 1, 0},
                                           PressCase{"DownOnItUpElsewhere", "Switch", "", 0, 0},
                                           PressCase{"DownElsewhereUpOnIt", "", "Switch", 0, 0},
                                           PressCase{"DownOnItUpOnAnother", "Switch", "Other", 0, 0},
                                           PressCase{"DownAndUpOnTheOther", "Other", "Other", 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShapePress, EachFingerPressesOnItsOwnAndADisabledComponentHearsNothing) {
    // Finger 1 goes down on the switch while finger 0 presses the other box.
    input.Push({engine::InputEvent::Type::Down, 1, ScreenOf("Switch"), false});
    scene.Steps(1);
    Press("Other", "Other", 0);
    EXPECT_EQ(otherCounter->presses, 1);
    EXPECT_EQ(switchCounter->presses, 0);
    secondOnSwitch->SetEnabled(false);
    input.Push({engine::InputEvent::Type::Up, 1, ScreenOf("Switch"), false});
    scene.Steps(1);
    EXPECT_EQ(switchCounter->presses, 1);
    EXPECT_EQ(secondOnSwitch->presses, 0);
    // Once released, a finger's press is over: another up presses nothing.
    input.Push({engine::InputEvent::Type::Up, 1, ScreenOf("Switch"), false});
    scene.Steps(1);
    EXPECT_EQ(switchCounter->presses, 1);
}

TEST_F(ShapePress, AShapeGoneBeforeTheUpIsPressedByNobody) {
    input.Push({engine::InputEvent::Type::Down, 0, ScreenOf("Switch"), false});
    scene.Steps(1);
    scene.rt->Destroy(scene.rt->Find("Switch"));
    scene.Steps(1);
    input.Push({engine::InputEvent::Type::Up, 0, ScreenOf("Other"), false});
    scene.Steps(1);
    EXPECT_EQ(otherCounter->presses, 0);
}

}  // namespace
