#include <gtest/gtest.h>

#include "GameWorld.h"
#include "engine/core/Template.h"
#include "engine/input/Fingers.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "props/MoveOnPath.h"

namespace {
engine::TemplateRef Inline(const std::string& json) {
    return std::make_shared<engine::Template>("Mover", "test:Mover",
                                              std::make_shared<const engine::Json>(engine::Json::parse(json)));
}

// A mover under a parent at (10, 0, 0) whose path runs 2 right, then 2 up, in
// the parent's space: 4 units in 2 seconds, linear.
struct MoveOnPathTest : ::testing::Test {
    GameWorld w;
    engine::GameObject* parent = nullptr;
    engine::GameObject* mover = nullptr;
    MoveOnPath* path = nullptr;
    void SetUp() override {
        parent = w.rt->CreateObject("Parent");
        parent->transform().SetPosition({10, 0, 0});
        mover = w.rt->CreateObject("Mover", &parent->transform());
        mover->SetActive(false);
        path = mover->AddComponent<MoveOnPath>();
        path->wayPoints = {{2, 0, 0}, {2, 2, 0}};
        path->duration = 2.0f;
        path->ease = engine::Ease::Linear;
    }
    void Start() {
        mover->SetActive(true);
        w.rt->Frame(1.0 / 60.0);  // its first frame starts the move
    }
    glm::vec3 Local() const { return mover->transform().localPosition(); }
    static engine::Finger FingerNo(int i) {
        engine::Finger f;
        f.index = i;
        return f;
    }
};

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tol = 2e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}
}  // namespace

TEST_F(MoveOnPathTest, ItTravelsItsPathInStraightSegmentsAndStopsAtTheLastPoint) {
    Start();
    w.Run(0.5 - 1.0 / 60.0);
    ExpectNear(Local(), {1, 0, 0});
    w.Run(0.5);
    ExpectNear(Local(), {2, 0, 0});
    w.Run(0.5);
    ExpectNear(Local(), {2, 1, 0});
    ExpectNear(mover->transform().position(), {12, 1, 0});
    w.Run(1.0);
    ExpectNear(Local(), {2, 2, 0});
    EXPECT_FALSE(path->pathAnimation.IsActive()) << "a one-way path ends";
    w.Run(1.0);
    ExpectNear(Local(), {2, 2, 0});
}

TEST_F(MoveOnPathTest, ThePointsAreInTheParentsSpace) {
    Start();
    w.Run(1.0 - 1.0 / 60.0);
    parent->transform().SetPosition({-5, 3, 0});
    w.Run(0.5);
    ExpectNear(Local(), {2, 1, 0});
    ExpectNear(mover->transform().position(), {-3, 4, 0});
}

TEST_F(MoveOnPathTest, ALoopRestartsFromTheBeginningAndEndsAfter2000Passes) {
    path->duration = 0.01f;
    path->loop = true;
    Start();
    w.Run(19.9);
    EXPECT_TRUE(path->pathAnimation.IsActive()) << "still looping at pass 1990";
    w.Run(0.3);
    EXPECT_FALSE(path->pathAnimation.IsActive()) << "2000 passes of 0.01 s";
    ExpectNear(Local(), {2, 2, 0});
}

TEST_F(MoveOnPathTest, ALoopingPathIsBackAtItsStartPartWayThroughTheSecondPass) {
    path->loop = true;
    Start();
    w.Run(2.5 - 1.0 / 60.0);
    ExpectNear(Local(), {1, 0, 0});
}

TEST_F(MoveOnPathTest, AFingerDownSlowsItToAFifthAndEachLiftRestoresFullSpeed) {
    Start();
    w.Run(0.5 - 1.0 / 60.0);
    ExpectNear(Local(), {1, 0, 0});
    engine::Fingers::RaiseDown(FingerNo(0));
    engine::Fingers::RaiseDown(FingerNo(1));
    w.Run(1.0);  // 0.2 s of path time
    ExpectNear(Local(), {1.4f, 0, 0});
    engine::Fingers::RaiseUp(FingerNo(0));  // finger 1 is still down
    w.Run(0.5);
    ExpectNear(Local(), {2.0f, 0.4f, 0});
    engine::Fingers::RaiseUp(FingerNo(1));
    w.Run(0.5);
    ExpectNear(Local(), {2.0f, 1.4f, 0});
}

TEST_F(MoveOnPathTest, AFingerBeforeTheMoveExistsChangesNothing) {
    mover->SetActive(true);  // listening, not started yet
    engine::Fingers::RaiseDown(FingerNo(0));
    w.rt->Frame(1.0 / 60.0);
    w.Run(0.5 - 1.0 / 60.0);
    ExpectNear(Local(), {1, 0, 0});  // full speed
}

TEST_F(MoveOnPathTest, PauseHoldsItWhereItIs) {
    Start();
    w.Run(0.5 - 1.0 / 60.0);
    path->Pause();
    w.Run(1.0);
    ExpectNear(Local(), {1, 0, 0});
    EXPECT_TRUE(path->pathAnimation.IsActive());
}

TEST_F(MoveOnPathTest, ADisabledMoverNoLongerHearsFingers) {
    Start();
    const size_t listening = engine::Fingers::listenerCount();
    mover->SetActive(false);
    EXPECT_EQ(engine::Fingers::listenerCount(), listening - 2);
}

TEST(MoveOnPathDataTest, WithoutATargetItMovesItsOwnObjectAsTheDataSays) {
    GameWorld w;
    auto t = Inline(R"({"position": [1, 1, 0], "components": [{"type": "MoveOnPath",
        "wayPoints": [[1, 5, 0]], "duration": 1, "ease": "InQuad", "loop": false}]})");
    engine::GameObject* o = t->Instantiate(*w.rt);
    auto* path = o->GetComponent<MoveOnPath>();
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->target.get(), o);
    EXPECT_EQ(path->ease, engine::Ease::InQuad);
    w.rt->Frame(1.0 / 60.0);
    w.Run(0.5 - 1.0 / 60.0);
    // InQuad at half time: a quarter of the way.
    EXPECT_NEAR(o->transform().localPosition().y, 1.0f + 4.0f * 0.25f, 2e-3);
    w.Run(0.6);
    EXPECT_NEAR(o->transform().localPosition().y, 5.0f, 1e-4);
    EXPECT_TRUE(w.Messages(engine::LogLevel::Error).empty());
}

TEST(MoveOnPathPlatform, AKinematicPlatformCarriesWhatRestsOnIt) {
    // A platform sliding 4 units right in 2 s under a crate: moved by the
    // physics step with the move's speed, it takes the crate along by friction.
    GameWorld w;
    engine::GameObject* platform = w.rt->CreateObject("Platform");
    platform->AddComponent<engine::Rigidbody>()->SetKinematic(true);
    platform->AddComponent<engine::BoxCollider>()->SetSize({3.0f, 0.4f, 1.0f});
    auto* path = platform->AddComponent<MoveOnPath>();
    path->wayPoints = {{4, 0, 0}};
    path->duration = 2.0f;
    path->ease = engine::Ease::InOutSine;
    engine::GameObject* crate = w.rt->CreateObject("Crate");
    crate->transform().SetPosition({0.0f, 0.45f, 0.0f});
    crate->AddComponent<engine::Rigidbody>();
    crate->AddComponent<engine::BoxCollider>()->SetSize({0.5f, 0.5f, 1.0f});
    const float crateStart = crate->transform().position().x;
    w.Run(2.5);
    EXPECT_NEAR(platform->transform().position().x, 4.0f, 0.05f) << "the platform got to its end";
    EXPECT_GT(crate->transform().position().x - crateStart, 3.0f) << "the crate rode along (slipping a little as it starts)";
    EXPECT_NEAR(crate->transform().position().y, 0.45f, 0.05f) << "still on top";
}
