/*
 * Exercises slicing by finger, from a press on the swipe surface to the cut events the flash's
 * flight raises. The fixture builds a small world, turns world points into screen points for its
 * own input system, and steps time by hand. A listener copies what each cut event carries, along
 * with the state of the blade at that moment, into one shared list that the tests compare once
 * enough time has run. Cuts come during the flight after the release, so a swipe has to be
 * followed by a run before its results are read. Some tests skip the finger and call the board or
 * the flash directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "EffectManagers.h"
#include "GameWorld.h"
#include "engine/core/GameObject.h"
#include "engine/core/Recorder.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "framework/EventManager.h"
#include "presentation/ParticleManager.h"
#include "slicing/SliceBoard.h"
#include "slicing/SliceFlash.h"

namespace {

// Layer indices, not masks: the board's fields take them shifted, so 12 becomes 1 << 12 = 4096.
constexpr int kSurfaceLayer = 12;
constexpr int kSliceableLayer = 13;

// What a cut event carried, and how the blade stood when it came.
struct Reached {
    std::string name;
    // A copy of what the event pointed to, so the checks made after the flight don't depend on how
    // long the sender keeps its detail.
    SliceBoard::SliceDetail detail;
    bool flashEnabled;
    bool knifeShown;
};

// A swipe surface, a slice board with its line and hand, a flash with its
// knife, trail, mesh and sphere, and boxes to cut; a finger driven by the test.
struct SliceBoardTest : ::testing::Test {
    GameWorld w;
    engine::InputSystem input;
    SliceBoard* board = nullptr;
    SliceFlash* flash = nullptr;
    engine::GameObject* surface = nullptr;
    engine::GameObject* hand = nullptr;
    engine::GameObject* knife = nullptr;
    std::vector<Reached> reached;
    // The listener captures this fixture, so the subscription must not outlive it; TearDown resets
    // it.
    engine::Subscription listening;

    void SetUp() override {
        engine::Screen::Set(540, 960, 60);
        w.rt->AddSystem(&input);
        w.rt->CreateObject("EventManager")->AddComponent<Velmo::Tech::EventManager>();
        AddParticleManager(*w.rt, {Particles::Slice});

        engine::GameObject* camera = w.rt->CreateObject("Main Camera");
        camera->SetTag("MainCamera");
        camera->transform().SetPosition({0.0f, 0.0f, -21.0f});
        camera->AddComponent<engine::Camera>();

        surface = w.rt->CreateObject("SwipeSurface");
        surface->SetLayer(kSurfaceLayer);
        // The box is 0.5 deep, so its face lies 0.25 in front of its centre. SetSurfaceDepth and
        // surfaceFace both use that 0.25 and must change with this size.
        surface->AddComponent<engine::BoxCollider>()->SetSize({80.0f, 80.0f, 0.5f});
        SetSurfaceDepth(0.25f);

        engine::GameObject* flashObject = w.rt->CreateObject("Flash");
        // Kept inactive until the knife is assigned, so the flash never becomes active with
        // m_Knife unset. The board below is wired up in the same way.
        flashObject->SetActive(false);
        flashObject->AddComponent<engine::TrailRenderer>();
        flashObject->AddComponent<engine::MeshRenderer>();
        auto* sphere = flashObject->AddComponent<engine::CircleCollider>();
        sphere->SetRadius(0.3f);
        sphere->SetTrigger(true);
        knife = w.rt->CreateObject("Knife", &flashObject->transform());
        knife->SetActive(false);
        flash = flashObject->AddComponent<SliceFlash>();
        flash->m_Knife = knife;
        flashObject->SetActive(true);

        engine::GameObject* boardObject = w.rt->CreateObject("SliceBoard");
        boardObject->SetActive(false);
        engine::GameObject* line = w.rt->CreateObject("Line", &boardObject->transform());
        hand = w.rt->CreateObject("Hand");
        hand->SetActive(false);
        board = boardObject->AddComponent<SliceBoard>();
        board->m_Line = line->AddComponent<engine::LineRenderer>();
        board->m_RayCastLayers = 1 << kSurfaceLayer;
        board->m_LayerForSliceable = 1 << kSliceableLayer;
        board->m_HandSprite = hand;
        board->m_Flash = flash;
        boardObject->SetActive(true);

        listening = Velmo::Tech::EventManager::StartListening(
            Velmo::Settings::Events::OnSliceableReached, [this](const std::any& data) {
                // The pointer form of any_cast gives null unless the stored type is exactly
                // SliceDetail*. The assertion then leaves only this lambda: the test is marked
                // failed but runs on.
                auto* const* detail = std::any_cast<SliceBoard::SliceDetail*>(&data);
                ASSERT_NE(detail, nullptr) << "the event carries a SliceDetail*";
                // The blade's state has to be read here, while the event is being raised; after
                // the run the flight is over and both values would be false.
                reached.push_back({(*detail)->SliceableInfo.Sliceable->name(), **detail, flash->isEnabled(),
                                   knife->activeSelf()});
            });

        // Two blocks on one line, one above it, and one on that line off the slicing layer.
        Box("A", {-2.0f, 2.0f}, {1.0f, 1.0f});
        // With half a unit to each side, A covers x -2.5 to -1.5 and C covers 1.5 to 2.5, both
        // over y 1.5 to 2.5. A line at y 2 going right therefore enters them at -2.5 and 1.5, the
        // numbers the tests expect.
        Box("C", {2.0f, 2.0f}, {1.0f, 1.0f});
        Box("Above", {0.0f, 6.0f}, {1.0f, 1.0f});
        Box("Wall", {4.0f, 2.0f}, {0.4f, 1.0f}, 0);
        w.rt->Frame(0.02);
    }
    void TearDown() override {
        listening.Reset();
        // The world holds a pointer to input, which is declared after it and so destroyed first;
        // it has to be taken out before that.
        w.rt->RemoveSystem(&input);
    }

    // Boxes are centred on z 0 and one unit deep, so they reach from z -0.5 to 0.5. Another layer
    // than the default makes a box the slicing should pass by.
    engine::GameObject* Box(const std::string& name, glm::vec2 at, glm::vec2 size, int layer = kSliceableLayer) {
        engine::GameObject* o = w.rt->CreateObject(name);
        o->SetLayer(layer);
        o->transform().SetPosition({at, 0.0f});
        o->AddComponent<engine::BoxCollider>()->SetSize({size, 1.0f});
        return o;
    }
    // The surface's face toward the camera lies at `face`.
    void SetSurfaceDepth(float face) { surface->transform().SetPosition({0.0f, 0.0f, face + 0.25f}); }
    float surfaceFace() const { return surface->transform().position().z - 0.25f; }

    // A finger event at the point of the surface seen at world (x, y), then one frame.
    void Finger(engine::InputEvent::Type type, glm::vec2 world) {
        // The point is projected from the surface's face rather than from z 0, so the press lands
        // at the wanted x and y however far back the surface stands.
        const glm::vec3 s = engine::Camera::main()->WorldToScreenPoint({world, surfaceFace()});
        input.Push({type, 0, {s.x, s.y}, false});
        w.rt->Frame(0.02);
    }
    // Press at the first point, drag through the others (each seen by a
    // physics step), release at the last.
    void Swipe(const std::vector<glm::vec2>& path) {
        using T = engine::InputEvent::Type;
        // The loop starts at the first point again, so the line begins with a drag of no length. A
        // path of two points takes 1 + 2 * 2 + 1 = 6 frames, or 0.12 seconds, which counts when a
        // flight is already under way.
        Finger(T::Down, path.front());
        for (glm::vec2 p : path) {
            Finger(T::Move, p);
            w.rt->Frame(0.02);  // the drag step of this frame sees the moved finger
        }
        Finger(T::Up, path.back());
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const Reached& r : reached) out.push_back(r.name);
        // Sorted, so the tests don't depend on the order of arrival. Repeats stay in, which lets a
        // test see that something was cut twice.
        std::sort(out.begin(), out.end());
        return out;
    }
    // Gives the earliest event with that name, or null. The pointer goes into the list, so it must
    // not be used after more time has run and events may have been added.
    const Reached* Find(const std::string& name) const {
        for (const Reached& r : reached)
            if (r.name == name) return &r;
        return nullptr;
    }
};

// The parameter is the z of the surface's face.
struct SliceBoardDepth : SliceBoardTest, ::testing::WithParamInterface<float> {};

}  // namespace

TEST_P(SliceBoardDepth, TheCutIsTheStraightSwipeOnTheGameplayPlane) {
    SetSurfaceDepth(GetParam());
    w.rt->Frame(0.02);
    using T = engine::InputEvent::Type;
    // The finger wanders over the block above the line; only the straight line counts.
    Finger(T::Down, {-5.0f, 2.0f});
    EXPECT_TRUE(board->isFingerDown());
    EXPECT_NEAR(board->lineStartPosition().z, surfaceFace(), 1e-3f) << "the press is on the surface";
    for (glm::vec2 p : {glm::vec2(0.0f, 6.0f), glm::vec2(0.0f, 8.0f), glm::vec2(5.0f, 2.0f)}) {
        Finger(T::Move, p);
        w.rt->Frame(0.02);
    }
    // The drag shows the line, the hand at its end and the knife at its start.
    engine::LineRenderer* line = board->m_Line.get();
    EXPECT_TRUE(line->enabled());
    ASSERT_EQ(line->positionCount(), 2);
    EXPECT_NEAR(line->GetPosition(1).x, 5.0f, 1e-3f);
    EXPECT_TRUE(hand->activeSelf());
    EXPECT_NEAR(glm::distance(hand->transform().position(), board->lineEndPosition()), 0.0f, 1e-4f);
    EXPECT_TRUE(knife->activeSelf());
    EXPECT_NEAR(glm::distance(flash->transform().position(), board->lineStartPosition()), 0.0f, 1e-4f);
    // Turning the +Z axis by the knife's rotation gives the way it points; for a line from x -5 to
    // 5 at one height that is (1, 0, 0).
    const glm::vec3 aim = knife->transform().rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
    EXPECT_NEAR(aim.x, 1.0f, 1e-3f) << "the knife looks along the line";

    Finger(T::Up, {5.0f, 2.0f});
    EXPECT_FALSE(line->enabled());
    // Long enough for the flight to finish and the knife to be put away, yet short of the half
    // second the hand stays. The further 0.1 below brings it to 0.55, past that limit.
    w.Run(0.45);
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "C"}));
    struct Entry {
        const char* name;
        float x;
    } entries[] = {{"A", -2.5f}, {"C", 1.5f}};
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.name);
        const Reached* r = Find(e.name);
        ASSERT_NE(r, nullptr);
        EXPECT_NEAR(r->detail.SliceableInfo.HitPoint.x, e.x, 1e-3f);
        EXPECT_NEAR(r->detail.SliceableInfo.HitPoint.y, 2.0f, 1e-3f);
        // Compared exactly because the depth is expected to be plain zero, while x and y have come
        // through screen coordinates and need a tolerance.
        EXPECT_EQ(r->detail.SliceableInfo.HitPoint.z, 0.0f);
        EXPECT_NEAR(r->detail.LineStartPosition.x, -5.0f, 1e-3f);
        EXPECT_NEAR(r->detail.LineEndPosition.x, 5.0f, 1e-3f);
        EXPECT_EQ(r->detail.LineStartPosition.z, 0.0f) << "the line is flattened";
        EXPECT_EQ(r->detail.LineEndPosition.z, 0.0f);
    }
    EXPECT_FALSE(flash->isEnabled());
    EXPECT_FALSE(knife->activeSelf());
    EXPECT_TRUE(hand->activeSelf());
    w.Run(0.1);
    EXPECT_FALSE(hand->activeSelf()) << "the hand goes half a second after the release";
}

// At 0.25 the face lies within the depth of the boxes, at 5 and 12 well behind them; the cuts must
// be the same for all three.
INSTANTIATE_TEST_SUITE_P(SurfaceDepths, SliceBoardDepth, ::testing::Values(0.25f, 5.0f, 12.0f));

// Asks the board directly, with no finger or flight. The returned line must keep the given points,
// z included. Wall stands across y 2 from x 3.8 to 4.2 but is in no expected list, as it is off
// the slicing layer.
TEST_F(SliceBoardTest, ALineCollectsTheShapesItEntersButNotOneItStartsIn) {
    struct Case {
        glm::vec3 from, to;
        std::vector<std::pair<std::string, float>> entries;  // name, entry x (any order)
    } cases[] = {
        {{-5, 2, 0}, {5, 2, 0}, {{"A", -2.5f}, {"C", 1.5f}}},
        {{-5, 2, 7}, {5, 2, -3}, {{"A", -2.5f}, {"C", 1.5f}}},  // depth plays no part
        {{-2, 2, 0}, {5, 2, 0}, {{"C", 1.5f}}},                 // starts inside A
        {{-5, 2, 0}, {2, 2, 0}, {{"A", -2.5f}, {"C", 1.5f}}},  // ends inside C: its entry
        {{5, 2, 0}, {-5, 2, 0}, {{"A", -1.5f}, {"C", 2.5f}}},  // the other way: the other faces
        {{-5, 4, 0}, {5, 4, 0}, {}},                            // between the blocks
        {{0, 2, 0}, {0, 2, 0}, {}},                             // a tap
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from.x << "," << c.from.y << " to " << c.to.x << "," << c.to.y);
        const SliceBoard::SliceInfo info = board->CollectSliceables(c.from, c.to);
        EXPECT_EQ(info.LineStartPosition, c.from);
        EXPECT_EQ(info.LineEndPosition, c.to);
        std::vector<std::pair<std::string, float>> got;
        for (const auto& e : info.SliceableInfos) {
            EXPECT_NEAR(e.HitPoint.y, c.from.y, 1e-3f);
            // Rounded to hundredths so that the pairs can be compared exactly: -2.4999 becomes
            // -250 / 100 = -2.5.
            got.emplace_back(e.Sliceable->name(), std::round(e.HitPoint.x * 100.0f) / 100.0f);
        }
        // Only the results are sorted, so the entries of a case have to be written by name and
        // then by x.
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, c.entries);
    }
}

TEST_F(SliceBoardTest, TwoShapesOfOneObjectRaiseOneEventAtTheFirstReached) {
    engine::GameObject* twin = Box("Twin", {0.0f, -3.0f}, {1.0f, 1.0f});
    // The two shapes sit a unit to either side of the object, covering x -1.5 to -0.5 and 0.5 to
    // 1.5 with a gap between. The query thus returns three hits with Single, but the flight raises
    // two events.
    twin->GetComponent<engine::BoxCollider>()->SetCenter({-1.0f, 0.0f, 0.0f});
    twin->AddComponent<engine::BoxCollider>()->SetSize({1.0f, 1.0f, 1.0f});
    twin->GetComponents<engine::BoxCollider>()[1]->SetCenter({1.0f, 0.0f, 0.0f});
    Box("Single", {3.0f, -3.0f}, {1.0f, 1.0f});
    w.rt->Frame(0.02);
    ASSERT_EQ(board->CollectSliceables({-5, -3, 0}, {5, -3, 0}).SliceableInfos.size(), 3u) << "one hit a shape";

    Swipe({{-5.0f, -3.0f}, {5.0f, -3.0f}});
    w.Run(0.45);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Single", "Twin"}));
    const Reached* r = Find("Twin");
    ASSERT_NE(r, nullptr);
    EXPECT_NEAR(r->detail.SliceableInfo.HitPoint.x, -1.5f, 1e-3f) << "the blade comes to the left shape first";
    // What was handled is counted by object, not by shape, and can still be read after the flight
    // has ended.
    EXPECT_EQ(flash->handledSliceables().size(), 2u);
}

TEST_F(SliceBoardTest, ASecondSwipeDuringAFlightFliesAtOnceAndStillCuts) {
    // A pillar across both lines is cut by each flight; a block at the far end
    // of the second line is reached after the first flight has ended.
    Box("Pillar", {0.0f, -0.5f}, {1.0f, 6.0f});
    // Late's near face is at x 5.5, so the blade gets there after 11.5 of the second line's 12
    // units. That flight starts about 0.22 seconds after the first: the 0.1 run plus the six
    // frames of the swipe.
    Box("Late", {6.0f, -2.0f}, {1.0f, 1.0f});
    w.rt->Frame(0.02);

    Swipe({{-5.0f, 2.0f}, {5.0f, 2.0f}});
    w.Run(0.1);
    EXPECT_TRUE(flash->isEnabled());
    Swipe({{-6.0f, -2.0f}, {6.0f, -2.0f}});
    EXPECT_TRUE(flash->isEnabled());
    w.Run(0.5);

    std::vector<std::string> pillar;
    for (const Reached& r : reached) pillar.push_back(r.name);
    // Pillar spans y -3.5 to 2.5 and so crosses both lines. Having been cut by one flight must not
    // keep an object from being cut by the next.
    EXPECT_EQ(std::count(pillar.begin(), pillar.end(), "Pillar"), 2) << "once in each flight";
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "C", "Late", "Pillar", "Pillar"}));
    const Reached* late = Find("Late");
    ASSERT_NE(late, nullptr);
    EXPECT_NEAR(late->detail.LineStartPosition.y, -2.0f, 1e-3f);
    EXPECT_FALSE(late->flashEnabled) << "the first flight's end has put the blade away";
    EXPECT_FALSE(late->knifeShown);
    // Find returns the first match, and A lies only on the first line, so this is a cut made while
    // the blade was still out.
    EXPECT_TRUE(Find("A")->flashEnabled);
    EXPECT_FALSE(flash->isEnabled());
}

// The board keeps its start and end after a flight, so a bare release uses them again. Checking
// for two events first makes sure the doubled names come from the second flight.
TEST_F(SliceBoardTest, AReleaseWithoutAPressFliesThePreviousLineAgain) {
    Swipe({{-5.0f, 2.0f}, {5.0f, 2.0f}});
    w.Run(0.45);
    ASSERT_EQ(reached.size(), 2u);
    // A lift over nothing the board accepted: the same line, the same cuts.
    board->OnFingerUp(engine::Finger{});
    w.Run(0.45);
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "A", "C", "C"}));
}

TEST_F(SliceBoardTest, APressAndLiftInOneFrameIsAPointThatCutsNothing) {
    // No physics step between them: the line must not run back to the
    // previous end (the origin), which would cross block A.
    using T = engine::InputEvent::Type;
    // The start is chosen so that a wrong end would show: a line from (-5, 4) to the origin meets
    // A's left face at (-2.5, 2), while the point itself touches no box.
    const glm::vec3 s = engine::Camera::main()->WorldToScreenPoint({-5.0f, 4.0f, surfaceFace()});
    input.Push({T::Down, 0, {s.x, s.y}, false});
    input.Push({T::Up, 0, {s.x, s.y}, false});
    w.rt->Frame(0.02);
    w.Run(0.45);
    EXPECT_TRUE(reached.empty());
    EXPECT_NEAR(board->lineEndPosition().x, -5.0f, 1e-3f) << "the line ends where the finger lifted";
}

TEST_F(SliceBoardTest, TheFlashSpraysOnSliceablePropsAtMostEveryFiftiethOfASecond) {
    engine::Collider& block = *w.rt->Find("A")->GetComponent<engine::Collider>();
    engine::Collider& wall = *w.rt->Find("Wall")->GetComponent<engine::Collider>();
    auto sprays = [] { return engine::Recorder::Category("particles").size(); };
    // The recorder is shared by the whole process, so it is emptied before anything is counted.
    engine::Recorder::Clear();
    flash->OnTriggerStay(block);
    EXPECT_EQ(sprays(), 0u) << "not while idle";

    SliceBoard::SliceInfo info;
    // At y 8 the flash's sphere of radius 0.3 stays clear of the highest box, whose top is at 6.5.
    // The sprays counted therefore come from the direct calls below and not from contacts along
    // the way.
    info.LineStartPosition = {-5, 8, 0};
    info.LineEndPosition = {5, 8, 0};
    flash->HandleFlash(info);
    flash->OnTriggerStay(wall);
    EXPECT_EQ(sprays(), 0u) << "only on the sliceable layer";
    flash->OnTriggerStay(block);
    // No time has passed since the call before, so this one adds nothing. The 0.06 frame that
    // follows is longer than the 0.02 wait, and the next call sprays again.
    flash->OnTriggerStay(block);
    EXPECT_EQ(sprays(), 1u);
    w.rt->Frame(0.06);
    flash->OnTriggerStay(block);
    EXPECT_EQ(sprays(), 2u);
    EXPECT_EQ(engine::Recorder::Category("particles")[0]["name"], "Slice");
}
