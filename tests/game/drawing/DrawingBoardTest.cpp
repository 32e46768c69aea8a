#include <gtest/gtest.h>

#include "GameWorld.h"
#include "drawing/DrawingBoard.h"
#include "drawing/InkBar.h"
#include "engine/core/SceneLoader.h"
#include "engine/gui/GuiSystem.h"
#include "engine/gui/UiImage.h"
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
    void Finger(engine::InputEvent::Type type, glm::vec2 world) { Touch(type, 0, world); }
    void Touch(engine::InputEvent::Type type, int finger, glm::vec2 world) {
        input.Push({type, finger, Screen(world), false});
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
    Finger(T::Down, {0.0f, 12.0f});  // the press is the first point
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
    Finger(T::Move, {2.0f, 12.0f});  // long enough for a chain of two nodes
    Finger(T::Up, {2.0f, 12.0f});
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

    // The sight line is one cast in the plane from the last point, which stops
    // a hair short of the candidate: a point resting just above the platform
    // is in view, one inside it or past it is not.
    struct Case {
        glm::vec2 from, to;
        bool inSight;
    } cases[] = {
        {{2.0f, 7.5f}, {2.0f, 5.0f}, false},  // behind the platform
        {{2.0f, 5.0f}, {2.0f, 7.5f}, false},  // and the other way round
        {{2.0f, 7.5f}, {2.0f, 6.15f}, false}, // inside it
        {{2.0f, 7.5f}, {0.5f, 4.0f}, true},   // past its end
        {{2.0f, 7.5f}, {2.0f, 6.28f}, true},  // resting on top, within the clearance
        {{2.0f, 7.5f}, {2.0f, 7.5f}, true},   // the same point
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from.x << "," << c.from.y << " to " << c.to.x << "," << c.to.y);
        EXPECT_EQ(board->IsInSight({c.from, 0.0f}, {c.to, 0.0f}), c.inSight);
    }
}

TEST_F(DrawingBoardTest, ATapAndATwoPointStrokeBuildNothing) {
    using T = engine::InputEvent::Type;
    Finger(T::Down, {0.0f, 12.0f});
    Finger(T::Up, {0.0f, 12.0f});
    Finger(T::Down, {0.0f, 12.0f});
    Finger(T::Move, {2.0f, 12.0f});
    Finger(T::Up, {2.0f, 12.0f});
    w.rt->Frame(0.02);
    EXPECT_EQ(Chains(), 0u);
    EXPECT_FLOAT_EQ(board->m_InkBar->GetInkLeft(), 1.0f) << "the segment between the first two points is free";
}

namespace {
struct TwoFingers {
    int drawer, other;
};
struct DrawingBoardTwoFingers : DrawingBoardTest, ::testing::WithParamInterface<TwoFingers> {};
}  // namespace

TEST_P(DrawingBoardTwoFingers, ASecondFingerNeitherWipesNorEndsNorChargesTheStroke) {
    using T = engine::InputEvent::Type;
    const auto [drawer, other] = GetParam();
    Touch(T::Down, drawer, {-2.0f, 12.0f});
    Touch(T::Move, drawer, {-1.0f, 12.0f});
    Touch(T::Move, drawer, {0.0f, 12.0f});
    ASSERT_EQ(board->stroke().size(), 3u);
    EXPECT_EQ(board->strokeFinger(), drawer);
    EXPECT_NEAR(board->stroke().back().x, 0.0f, 0.01f) << "the stroke follows the finger that began it";
    const float spent = board->lineLength();
    EXPECT_NEAR(spent, 1.0f, 0.02f);

    // A second finger touches the drawing surface elsewhere, moves and lifts.
    Touch(T::Down, other, {3.0f, 14.0f});
    EXPECT_EQ(board->stroke().size(), 3u) << "the stroke is not wiped";
    EXPECT_TRUE(line()->gameObject().activeSelf());
    EXPECT_EQ(board->strokeFinger(), drawer);
    Touch(T::Move, other, {4.0f, 14.0f});
    Touch(T::Move, other, {5.0f, 14.0f});
    EXPECT_EQ(board->stroke().size(), 3u) << "the second finger draws nothing";
    Touch(T::Up, other, {5.0f, 14.0f});
    w.rt->Frame(0.02);
    EXPECT_TRUE(board->isFingerDown()) << "the stroke is not ended";
    EXPECT_TRUE(line()->gameObject().activeSelf());
    EXPECT_EQ(Chains(), 0u);
    EXPECT_FLOAT_EQ(board->lineLength(), spent) << "the second finger charged no ink";
    const Ink& ink = board->m_InkBar->ink();
    EXPECT_FLOAT_EQ(ink.used, spent);

    // The first finger carries on, and its lift builds one object from the whole stroke.
    Touch(T::Move, drawer, {1.0f, 12.0f});
    ASSERT_EQ(board->stroke().size(), 4u);
    EXPECT_EQ(line()->positions(), board->stroke()) << "the line shows the board's stroke";
    Touch(T::Up, drawer, {1.0f, 12.0f});
    w.rt->Frame(0.02);
    EXPECT_FALSE(board->isFingerDown());
    EXPECT_EQ(Chains(), 1u);
    EXPECT_NEAR(board->lineLength(), 2.0f, 0.03f);
    EXPECT_NEAR(board->m_InkBar->GetInkLeft(), (ink.budget - board->lineLength()) / ink.budget, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Fingers, DrawingBoardTwoFingers,
                         ::testing::Values(TwoFingers{0, 1}, TwoFingers{1, 0}, TwoFingers{2, 5}),
                         [](const auto& info) {
                             return "finger" + std::to_string(info.param.drawer) + "_then" +
                                    std::to_string(info.param.other);
                         });

TEST_F(DrawingBoardTest, AStrokeLiftedOverTheInterfaceEndsAtItsLastLegiblePointAndTheNextFingerDrawsAnew) {
    using T = engine::InputEvent::Type;
    engine::GameObject* canvas = w.rt->Find("Canvas");
    ASSERT_NE(canvas, nullptr);
    engine::GameObject* cover = w.rt->CreateObject("Cover", &canvas->transform());
    cover->AddComponent<engine::UiImage>();  // takes every touch while active
    cover->SetActive(false);

    Touch(T::Down, 0, {-2.0f, 12.0f});
    Touch(T::Move, 0, {-1.0f, 12.0f});
    Touch(T::Move, 0, {0.0f, 12.0f});
    cover->SetActive(true);
    Touch(T::Move, 0, {1.0f, 12.0f});  // under the interface: nothing taken, nothing charged
    EXPECT_EQ(board->stroke().size(), 3u);
    Touch(T::Up, 0, {1.5f, 12.0f});
    cover->SetActive(false);
    EXPECT_FALSE(board->isFingerDown()) << "a lift over the interface ends the stroke";
    EXPECT_FALSE(line()->gameObject().activeSelf()) << "no line is left on the screen";
    ASSERT_EQ(board->stroke().size(), 3u);
    EXPECT_NEAR(board->stroke().back().x, 0.0f, 0.01f) << "it ends at its last legible point";
    EXPECT_NEAR(board->lineLength(), 1.0f, 0.02f);
    EXPECT_NEAR(board->m_InkBar->GetInkLeft(), (board->m_InkBar->ink().budget - board->lineLength()) / board->m_InkBar->ink().budget, 1e-5f);
    w.rt->Frame(0.02);
    EXPECT_EQ(Chains(), 1u) << "the stroke became a chain";

    Touch(T::Down, 1, {0.0f, 14.0f});
    EXPECT_EQ(board->strokeFinger(), 1);
    ASSERT_EQ(board->stroke().size(), 1u) << "a fresh stroke from the press";
    EXPECT_NEAR(board->stroke()[0].y, 14.0f, 0.01f);
    Touch(T::Move, 1, {1.0f, 14.0f});
    Touch(T::Move, 1, {2.0f, 14.0f});
    EXPECT_EQ(board->stroke().size(), 3u);
    Touch(T::Up, 1, {2.0f, 14.0f});
    w.rt->Frame(0.02);
    EXPECT_FALSE(board->isFingerDown());
    EXPECT_EQ(Chains(), 2u);
}
