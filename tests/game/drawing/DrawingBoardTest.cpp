#include <gtest/gtest.h>

#include "GameWorld.h"
#include "drawing/DrawingBoard.h"
#include "drawing/InkBar.h"
#include "engine/core/SceneLoader.h"
#include "engine/gui/GuiSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"

namespace {
// The shipped draw scene on level 1, with a finger driven by the test.
struct DrawingBoardTest : ::testing::Test {
    GameWorld w;
    engine::InputSystem input;
    engine::GuiSystem gui;
    DrawingBoard* board = nullptr;

    void SetUp() override {
        w.rt->AddSystem(&input);
        w.rt->AddSystem(&gui);
        engine::SceneLoader::Install(*w.rt, "scenes/draw/build.json");
        w.rt->LoadScene(1);
        w.rt->Frame(0.02);
        board = w.rt->FindFirst<DrawingBoard>();
        ASSERT_NE(board, nullptr);
    }
    void TearDown() override {
        w.rt->RemoveSystem(&gui);
        w.rt->RemoveSystem(&input);
    }
    glm::vec2 Screen(glm::vec2 world) const {
        const glm::vec3 p = engine::Camera::main()->WorldToScreenPoint({world.x, world.y, 0.0f});
        return {p.x, p.y};
    }
    void Finger(engine::InputEvent::Type type, glm::vec2 world) {
        input.Push({type, 0, Screen(world), false});
        w.rt->Frame(0.02);  // one physics step per frame
    }
    engine::LineRenderer* line() const { return board->m_Line.get(); }
    size_t Chains() const {
        size_t n = 0;
        for (auto* r : w.rt->roots()) n += r->name() == "SoftBody";
        return n;
    }
};
}  // namespace

TEST_F(DrawingBoardTest, PointsAreSpacedAndTheFirstSegmentIsFree) {
    using T = engine::InputEvent::Type;
    Finger(T::Down, {0.0f, 12.0f});  // the step of this frame ran before the finger came down
    Finger(T::Move, {0.0f, 12.0f});  // first point
    EXPECT_EQ(line()->positionCount(), 1);
    Finger(T::Move, {0.0f, 12.0f});  // resting: the second point sits on the first
    ASSERT_EQ(line()->positionCount(), 2);
    EXPECT_NEAR(glm::distance(line()->GetPosition(0), line()->GetPosition(1)), 0.0f, 1e-4);
    Finger(T::Move, {0.05f, 12.0f});  // too close to count
    EXPECT_EQ(line()->positionCount(), 2);
    Finger(T::Move, {1.0f, 12.0f});
    EXPECT_EQ(line()->positionCount(), 3);
    EXPECT_NEAR(board->lineLength(), 1.0f, 0.02f);
    EXPECT_NEAR(line()->GetPosition(2).z, 0.0f, 1e-4) << "points lie on the drawing surface's face";
    Finger(T::Up, {1.0f, 12.0f});
    EXPECT_FALSE(line()->gameObject().activeSelf());
    w.rt->Frame(0.02);
    EXPECT_EQ(Chains(), 1u);
}

TEST_F(DrawingBoardTest, PointsBehindAnObstacleAreRefusedUntilInSightAgain) {
    using T = engine::InputEvent::Type;
    // Level 1's right platform spans x 1.5..5.5 at y 6; draw from above it to below it.
    Finger(T::Down, {2.0f, 7.5f});
    Finger(T::Move, {2.0f, 7.5f});
    Finger(T::Move, {2.0f, 7.5f});
    Finger(T::Move, {2.0f, 6.0f});  // over the platform: an obstacle
    EXPECT_EQ(line()->positionCount(), 2);
    EXPECT_TRUE(board->isHittingABarrier());
    Finger(T::Move, {2.0f, 5.0f});  // below it, but the platform hides it from the last point
    EXPECT_EQ(line()->positionCount(), 2);
    Finger(T::Move, {0.5f, 4.0f});  // past the end: in plain view again
    EXPECT_EQ(line()->positionCount(), 3);
    EXPECT_FALSE(board->isHittingABarrier());
    EXPECT_NEAR(line()->GetPosition(2).x, 0.5f, 0.01f);
}

TEST_F(DrawingBoardTest, ATapAndATwoPointStrokeBuildNothing) {
    using T = engine::InputEvent::Type;
    Finger(T::Down, {0.0f, 12.0f});
    Finger(T::Up, {0.0f, 12.0f});
    Finger(T::Down, {0.0f, 12.0f});
    Finger(T::Move, {0.0f, 12.0f});
    Finger(T::Move, {2.0f, 12.0f});
    Finger(T::Up, {2.0f, 12.0f});
    w.rt->Frame(0.02);
    EXPECT_EQ(Chains(), 0u);
    EXPECT_FLOAT_EQ(board->m_InkBar->GetInkLeft(), 1.0f) << "the segment between the first two points is free";
}
