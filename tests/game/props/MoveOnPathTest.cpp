#include <gtest/gtest.h>

#include <cmath>

#include "GameWorld.h"
#include "engine/core/Template.h"
#include "engine/input/Fingers.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "framework/EventDelegateManager.h"
#include "framework/EventManager.h"
#include "props/MoveOnPath.h"

using Velmo::Settings::Events;
using Velmo::Tech::EventManager;

namespace {
engine::TemplateRef Inline(const std::string& json) {
    return std::make_shared<engine::Template>("Mover", "test:Mover",
                                              std::make_shared<const engine::Json>(engine::Json::parse(json)));
}

// A mover under a parent at (10, 0, 0) whose path runs 2 right, then 2 up, in
// the parent's space: 4 units in 2 seconds, linear, setting off on its first
// frame (not waiting for play).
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
        path->m_WaitForGameStart = false;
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
        "wayPoints": [[1, 5, 0]], "duration": 1, "ease": "InQuad", "loop": false, "m_WaitForGameStart": false}]})");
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
    path->m_WaitForGameStart = false;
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

namespace {
// The shipped lift in a world with the level's event buses: once play has
// begun it dips 3 units and comes back in 7 s, InOutSine over the whole pass,
// so t seconds into a pass it is 6 (1 - cos(pi t / 7)) / 2 units along it.
struct WaitingLift {
    GameWorld w;
    engine::GameObject* lift = nullptr;
    MoveOnPath* path = nullptr;
    WaitingLift() {
        w.rt->CreateObject("EventManager")->AddComponent<EventManager>();
        w.rt->CreateObject("EventDelegateManager")->AddComponent<EventDelegateManager>();
        engine::GameObject* root =
            engine::Assets::LoadTemplate("MovingPlatform")->Instantiate(*w.rt, {1, 6, 0}, glm::quat(1, 0, 0, 0));
        lift = root->transform().Find("Lift") ? &root->transform().Find("Lift")->gameObject() : nullptr;
        path = lift ? lift->GetComponent<MoveOnPath>() : nullptr;
    }
    float Y() const { return lift->transform().position().y; }
    static void BeginPlay() { EventManager::TriggerEvent(Events::OnGameStart, true); }
};
}  // namespace

TEST(MoveOnPathWaiting, TheShippedLiftStandsStillUntilPlayBeginsThenMoves) {
    WaitingLift l;
    ASSERT_TRUE(l.path);
    EXPECT_TRUE(l.path->m_WaitForGameStart) << "a level's lift waits for play";
    l.w.Run(3.0);
    EXPECT_FLOAT_EQ(l.Y(), 6.0f) << "at rest before play";
    EXPECT_FALSE(l.path->HasBegun());
    EXPECT_FALSE(l.path->pathAnimation.IsActive());
    WaitingLift::BeginPlay();
    EXPECT_TRUE(l.path->HasBegun());
    l.w.Run(1.75);  // a quarter of the time: (1 - cos(pi / 4)) / 2 of the way
    EXPECT_NEAR(l.Y(), 6.0f - 6.0f * 0.1464f, 0.05f);
    l.w.Run(1.75);
    EXPECT_NEAR(l.Y(), 3.0f, 0.05f) << "at the bottom";
    WaitingLift::BeginPlay();  // a second start changes nothing
    l.w.Run(3.5);
    EXPECT_NEAR(l.Y(), 6.0f, 0.05f) << "back at the top after one pass";
}

TEST(MoveOnPathWaiting, TheLiftIsWhereItWasAtTheSameMomentOfPlayWhenPlayBeganLaterOrSooner) {
    // Play beginning 0.3 s or 4.5 s (or 10 s) into the level: the same pose at
    // the same time after it, and along the way.
    const double starts[] = {0.3, 4.5, 10.0};
    const double after[] = {0.5, 2.0, 3.0, 5.25};
    std::vector<std::vector<float>> poses;
    for (double start : starts) {
        WaitingLift l;
        ASSERT_TRUE(l.path);
        l.w.Run(start);
        EXPECT_FLOAT_EQ(l.Y(), 6.0f) << "still at rest at " << start << " s";
        WaitingLift::BeginPlay();
        std::vector<float> ys;
        double ran = 0.0;
        for (double t : after) {
            l.w.Run(t - ran);
            ran = t;
            ys.push_back(l.Y());
        }
        poses.push_back(ys);
    }
    for (size_t k = 1; k < poses.size(); ++k)
        for (size_t i = 0; i < poses[0].size(); ++i)
            EXPECT_NEAR(poses[k][i], poses[0][i], 1e-3f) << "start " << starts[k] << " s, " << after[i] << " s into play";
    EXPECT_LT(poses[0][1], 6.0f - 0.5f) << "it did move";
}

TEST(MoveOnPathWaiting, AFingerSlowsTheLiftOnceItMovesAndTheDrawingFingerDoesNot) {
    // The stroke that starts play went down and came up before the lift set
    // off: it moves at full speed; a finger down later slows it to a fifth.
    WaitingLift l;
    ASSERT_TRUE(l.path);
    engine::Finger f;
    f.index = 0;
    engine::Fingers::RaiseDown(f);
    l.w.Run(0.5);
    engine::Fingers::RaiseUp(f);
    WaitingLift::BeginPlay();
    // On the way down y = 6 - 3 (1 - cos(pi t / 7)), t seconds of path time.
    const auto at = [](double t) { return 6.0f - 3.0f * (1.0f - std::cos(3.14159265f * static_cast<float>(t) / 7.0f)); };
    l.w.Run(1.0);
    EXPECT_NEAR(l.Y(), at(1.0), 0.03f) << "full speed";
    engine::Fingers::RaiseDown(f);
    l.w.Run(1.0);
    EXPECT_NEAR(l.Y(), at(1.2), 0.03f) << "a fifth of the speed while the finger is down";
    engine::Fingers::RaiseUp(f);
    l.w.Run(0.5);
    EXPECT_NEAR(l.Y(), at(1.7), 0.03f) << "full speed again";
}
