#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "GameWorld.h"
#include "drawing/DrawingBoard.h"
#include "drawing/InkBar.h"
#include "engine/core/Recorder.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/gui/UiRect.h"
#include "engine/particles/ParticleSystemUpdater.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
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

namespace {
int Recorded(const char* category, const char* name) {
    int n = 0;
    for (const auto& e : engine::Recorder::Category(category)) n += e.value("name", "") == name;
    return n;
}
// Events pushed in a frame too short for a physics step: only the finger
// handlers see them.
struct QuickStroke : DrawingBoardTest {
    void Between(engine::InputEvent::Type type, glm::vec2 world) {
        input.Push({type, 0, Screen(world), false});
        w.rt->Frame(0.001);
    }
};
}  // namespace

// A stroke quicker than the physics steps keeps where the finger touched and
// where it lifted: the press is its first point and the lift its last, when
// they can be drawn on (far enough from the point before, in view of it, off
// the interface), and the meter is charged for all of it when the stroke ends.
TEST_F(QuickStroke, KeepsThePressAndTheLiftWhereTheyCanBeDrawn) {
    using T = engine::InputEvent::Type;
    struct Case {
        const char* name;
        glm::vec2 lift;
        bool overInterface;
        bool kept;
    } cases[] = {
        {"liftFarFromTheLastPoint", {3.0f, 12.0f}, false, true},
        {"liftNextToTheLastPoint", {1.05f, 12.0f}, false, false},
        {"liftOverTheInterface", {3.0f, 12.0f}, true, false},
        {"liftBehindThePlatform", {3.5f, 5.0f}, false, false},  // level 1's right platform is in the way
    };
    engine::GameObject* canvas = w.rt->Find("Canvas");
    ASSERT_NE(canvas, nullptr);
    engine::GameObject* cover = w.rt->CreateObject("Cover", &canvas->transform());
    cover->AddComponent<engine::UiImage>();
    cover->SetActive(false);
    float y = 2.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const float dy = y -= 1.0f;  // a row each, 13 down to 10
        const float before = board->lineLength();
        Between(T::Down, {-1.0f, 12.0f + dy});
        ASSERT_EQ(board->stroke().size(), 1u) << "the press is the first point";
        EXPECT_NEAR(glm::distance(glm::vec2(board->stroke()[0]), glm::vec2(-1.0f, 12.0f + dy)), 0.0f, 0.01f);
        Finger(T::Move, {1.0f, 12.0f + dy});  // one physics step sees the finger here
        ASSERT_EQ(board->stroke().size(), 2u);
        const glm::vec2 lift = c.name == std::string("liftBehindThePlatform") ? c.lift : c.lift + glm::vec2(0, dy);
        cover->SetActive(c.overInterface);
        input.Push({T::Move, 0, Screen(lift), false});
        Between(T::Up, lift);
        cover->SetActive(false);
        EXPECT_FALSE(board->isFingerDown());
        const glm::vec2 end(board->stroke().back());
        if (c.kept) {
            ASSERT_EQ(board->stroke().size(), 3u);
            EXPECT_NEAR(glm::distance(end, lift), 0.0f, 0.01f) << "the lift is the last point";
            EXPECT_NEAR(board->lineLength() - before, glm::distance(glm::vec2(1.0f, 12.0f + dy), lift), 0.02f);
        } else {
            EXPECT_EQ(board->stroke().size(), 2u);
            EXPECT_NEAR(glm::distance(end, glm::vec2(1.0f, 12.0f + dy)), 0.0f, 0.01f) << "it ends at its last point";
            EXPECT_FLOAT_EQ(board->lineLength(), before) << "two points are free, and a stroke that makes nothing costs nothing";
        }
        const Ink& ink = board->m_InkBar->ink();
        EXPECT_NEAR(board->m_InkBar->GetInkLeft(), (ink.budget - board->lineLength()) / ink.budget, 1e-5f)
            << "the meter shows the whole stroke once it ends";
        w.rt->Frame(0.02);
    }
    EXPECT_EQ(Chains(), 1u) << "only the three-point stroke is long enough to build";
}

// Where an obstacle cuts a stroke short, the line's end flashes and a knock
// sounds, once each time the stroke is stopped; the summary's particle and
// sound records carry them.
namespace {
struct StrokeStopFlash : DrawingBoardTest {
    engine::ParticleSystemUpdater particles;
    void SetUp() override {
        DrawingBoardTest::SetUp();
        w.rt->AddSystem(&particles);
    }
    void TearDown() override {
        w.rt->RemoveSystem(&particles);
        DrawingBoardTest::TearDown();
    }
};
}  // namespace

TEST_F(StrokeStopFlash, AStrokeStoppedByAnObstacleFlashesAndKnocksAtItsEnd) {
    using T = engine::InputEvent::Type;
    engine::Recorder::Clear();
    // Level 1's right platform spans x 1.5..5.5 at y 6.
    Finger(T::Down, {2.0f, 7.5f});
    Finger(T::Move, {2.0f, 7.2f});
    Finger(T::Move, {2.0f, 6.9f});
    EXPECT_EQ(board->strokeStops(), 0);
    EXPECT_EQ(Recorded("particles", "StrokeStop"), 0);
    Finger(T::Move, {2.0f, 6.0f});  // into the platform: stopped at (2, 6.9)
    EXPECT_TRUE(board->isHittingABarrier());
    EXPECT_EQ(board->strokeStops(), 1);
    ASSERT_EQ(Recorded("particles", "StrokeStop"), 1);
    EXPECT_EQ(Recorded("sounds", "Knock"), 1);
    const auto flash = engine::Recorder::Category("particles").back();
    EXPECT_NEAR(flash["position"][0].get<float>(), 2.0f, 0.02f);
    EXPECT_NEAR(flash["position"][1].get<float>(), 6.9f, 0.02f);
    EXPECT_NEAR(flash["position"][2].get<float>(), 0.0f, 1e-4f);
    int effects = 0;
    for (auto* root : w.rt->roots()) effects += root->name() == "Effect_StrokeStop";
    EXPECT_EQ(effects, 1) << "the flash is in the scene";

    Finger(T::Move, {2.5f, 5.0f});  // still hidden behind it: no second flash
    Finger(T::Move, {3.0f, 5.0f});
    EXPECT_EQ(board->strokeStops(), 1);
    Finger(T::Move, {1.0f, 6.9f});  // back in view: drawing goes on
    EXPECT_FALSE(board->isHittingABarrier());
    Finger(T::Move, {2.0f, 5.5f});  // and into it again
    EXPECT_EQ(board->strokeStops(), 2);
    EXPECT_EQ(Recorded("particles", "StrokeStop"), 2);
    EXPECT_EQ(Recorded("sounds", "Knock"), 2);
    Finger(T::Up, {2.0f, 5.5f});
    EXPECT_EQ(board->strokeStops(), 2) << "the lift behind the platform does not flash again";
    w.Run(1.0, 0.02f);
    effects = 0;
    for (auto* root : w.rt->roots()) effects += root->name() == "Effect_StrokeStop";
    EXPECT_EQ(effects, 0) << "the flashes are short";
}

// No stroke begins over the interface, over the heads-up areas (the ink bar,
// the level label and the other widgets, which take no touches) or off the
// window; a stroke that leaves the window is not charged for its way
// off-screen, only for the straight join where it comes back.
TEST_F(DrawingBoardTest, StrokesKeepToTheVisibleLevel) {
    using T = engine::InputEvent::Type;
    engine::Screen::Set(540, 960, 60);
    auto centreOf = [&](const char* path) {
        const auto slash = std::string(path).find('/');
        engine::GameObject* top = w.rt->Find(std::string(path).substr(0, slash));
        engine::Transform* t = top ? top->transform().Find(std::string(path).substr(slash + 1)) : nullptr;
        EXPECT_NE(t, nullptr) << path;
        const glm::vec4 r = t ? t->gameObject().GetComponent<engine::UiRect>()->screenRect() : glm::vec4(0.0f);
        return glm::vec2(r.x + r.z * 0.5f, r.y + r.w * 0.5f);
    };
    struct Case {
        const char* name;
        glm::vec2 press;
    } cases[] = {
        {"settingsButton", centreOf("Canvas/SettingsPanel/Settings")},
        {"retryButton", centreOf("Canvas/Retry")},
        {"inkBar", centreOf("Canvas/InkBar")},
        {"levelLabel", centreOf("Canvas/Hud/LevelNumber")},
        {"offTheWindow", {-20.0f, 500.0f}},
    };
    const glm::vec2 playfield = Screen({0.0f, 12.0f});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        input.Push({T::Down, 0, c.press, false});
        w.rt->Frame(0.02);
        EXPECT_FALSE(board->isFingerDown());
        input.Push({T::Move, 0, playfield, false});
        w.rt->Frame(0.02);
        input.Push({T::Move, 0, playfield + glm::vec2(60.0f, 0.0f), false});
        w.rt->Frame(0.02);
        EXPECT_TRUE(board->stroke().empty()) << "dragging on from there draws nothing";
        input.Push({T::Up, 0, playfield + glm::vec2(60.0f, 0.0f), false});
        w.rt->Frame(0.02);
    }
    EXPECT_FLOAT_EQ(board->lineLength(), 0.0f);
    EXPECT_EQ(Chains(), 0u);

    // Out of the left edge and back in lower down.
    const glm::vec2 a = Screen({-2.0f, 12.0f}), b = Screen({-3.0f, 12.0f});
    input.Push({T::Down, 0, a, false});
    w.rt->Frame(0.02);
    ASSERT_TRUE(board->isFingerDown());
    input.Push({T::Move, 0, b, false});
    w.rt->Frame(0.02);
    ASSERT_EQ(board->stroke().size(), 2u);
    for (glm::vec2 off : {glm::vec2(-150.0f, b.y), glm::vec2(-400.0f, b.y + 100.0f), glm::vec2(-150.0f, b.y + 200.0f)}) {
        input.Push({T::Move, 0, off, false});
        w.rt->Frame(0.02);
    }
    EXPECT_EQ(board->stroke().size(), 2u) << "nothing taken off the window";
    EXPECT_FLOAT_EQ(board->lineLength(), 0.0f);
    const glm::vec2 back(b.x, b.y + 200.0f);
    input.Push({T::Move, 0, back, false});
    w.rt->Frame(0.02);
    ASSERT_EQ(board->stroke().size(), 3u);
    EXPECT_NEAR(board->lineLength(), glm::distance(board->stroke()[1], board->stroke()[2]), 1e-4f)
        << "charged for the join, not the way round";
    input.Push({T::Up, 0, back, false});
    w.rt->Frame(0.02);
    w.rt->Frame(0.02);
    EXPECT_EQ(Chains(), 1u);
}

// A stroke drawn round and lifted on its own start closes into a ring, at any
// drawing speed.
TEST_F(DrawingBoardTest, ACircleDrawnBackToItsStartBecomesARing) {
    using T = engine::InputEvent::Type;
    for (int pointsRound : {12, 24, 60}) {
        SCOPED_TRACE(pointsRound);
        w.rt->LoadScene(1);  // a fresh level each: full ink
        w.rt->Frame(0.02);
        board = w.rt->FindFirst<DrawingBoard>();
        ASSERT_NE(board, nullptr);
        const glm::vec2 centre(2.0f, 11.5f);
        const float r = 1.8f;
        for (int k = 0; k <= pointsRound; ++k) {
            const float a = 2.0f * 3.14159265f * static_cast<float>(k) / static_cast<float>(pointsRound);
            Finger(k == 0 ? T::Down : T::Move, centre + r * glm::vec2(std::cos(a), std::sin(a)));
        }
        Finger(T::Up, centre + glm::vec2(r, 0.0f));
        w.rt->Frame(0.02);
        engine::GameObject* chain = nullptr;
        for (auto* root : w.rt->roots())
            if (root->name() == "SoftBody") chain = root;  // the newest
        ASSERT_NE(chain, nullptr);
        const auto& children = chain->transform().children();
        ASSERT_GT(children.size(), 2u);
        engine::GameObject& first = children.front()->gameObject();
        engine::GameObject& last = children.back()->gameObject();
        bool closed = false;
        for (auto* hinge : last.GetComponents<engine::HingeJoint>())
            closed = closed || hinge->connectedBody() == first.GetComponent<engine::Rigidbody>();
        EXPECT_TRUE(closed) << "an open C";
    }
}
