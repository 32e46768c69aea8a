// The gesture hint of the first levels: shown on the levels of its table,
// looping until the first touch, which removes it and still draws.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <tuple>

#include "LevelScene.h"
#include "drawing/DrawingBoard.h"
#include "engine/core/SceneLoader.h"
#include "engine/gui/GuiSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/tween/Tween.h"
#include "framework/Constants.h"
#include "ui/Onboarding.h"

namespace {

using Row = Onboarding::LevelNumberToOnboardingConfig;
using T = engine::InputEvent::Type;

// One step at 60 frames a second. Loading a scene or sending a touch through the helpers here
// costs one such step, so a test that adds up time has to count it.
constexpr float kFrame = 1.0f / 60.0f;

// Compares the straight-line distance between the points with the tolerance, not each axis by
// itself, so an offset spread over x, y and z adds up.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tolerance, const char* what) {
    EXPECT_NEAR(glm::distance(a, b), 0.0f, tolerance) << what << ": (" << a.x << ", " << a.y << ", " << a.z
                                                      << ") against (" << b.x << ", " << b.y << ", " << b.z << ")";
}

// Counts places, not samples: equal points collapse into one entry, and the comparison is exact,
// so two floats that differ in the last bit count as two places.
std::set<std::tuple<float, float, float>> Distinct(const std::vector<glm::vec3>& points) {
    std::set<std::tuple<float, float, float>> out;
    for (const glm::vec3& p : points) out.insert({p.x, p.y, p.z});
    return out;
}

// Goes through the main camera, so it works only once a scene with a camera is loaded. The point
// is taken on the plane z = 0.
glm::vec2 ScreenOf(glm::vec2 world) {
    const glm::vec3 p = engine::Camera::main()->WorldToScreenPoint({world.x, world.y, 0.0f});
    return {p.x, p.y};
}

// The shipped draw scene at a level number given through the settings store.
struct ShippedScene {
    GameWorld w;
    engine::InputSystem input;
    engine::GuiSystem gui;
    Onboarding* onboarding = nullptr;

    // The order matters: both systems and the stored level number are in place before the scene
    // loads, and one frame runs before the hint is looked up. If the scene has no Onboarding the
    // pointer stays null, which the tests assert against first.
    explicit ShippedScene(int levelNumber) {
        w.rt->AddSystem(&input);
        w.rt->AddSystem(&gui);
        engine::SettingsStore::Get().SetInt(Velmo::Settings::Constants::KEY_CURRENT_LEVEL_NULBER, levelNumber);
        engine::SceneLoader::Install(*w.rt, "scenes/draw/build.json");
        // Index 1 of the draw build list is the game scene; index 0 is the splash.
        w.rt->LoadScene(1);
        w.rt->Frame(kFrame);
        onboarding = w.rt->FindFirst<Onboarding>();
    }
    // The systems are declared after the world and so are destroyed before it. Taking them out
    // here keeps the runtime from holding pointers to dead members.
    ~ShippedScene() {
        w.rt->RemoveSystem(&gui);
        w.rt->RemoveSystem(&input);
    }
    // Both accessors go through the hint without a null check, so call them only after asserting
    // that it was found.
    engine::GameObject* hand() const { return onboarding->m_Hand.get(); }
    engine::LineRenderer* trail() const { return onboarding->m_Line.get(); }
    // Takes a world position, turns it into screen pixels and runs a frame, so the event has been
    // handled when this returns. Finger 0 is used throughout, which makes successive calls one
    // gesture.
    void Finger(T type, glm::vec2 world) {
        input.Push({type, 0, ScreenOf(world), false});
        w.rt->Frame(kFrame);
    }
};

}  // namespace

TEST(OnboardingTest, TheFirstLevelTracesTheGestureUntilTheFirstTouchWhichStillDraws) {
    ShippedScene s(1);
    ASSERT_NE(s.onboarding, nullptr);
    ASSERT_EQ(GameController::Instance()->CurrentLevelNumber(), 1);
    const Row* row = s.onboarding->RowFor(1);
    ASSERT_NE(row, nullptr);
    ASSERT_GE(row->Points.size(), 3u);
    const glm::vec3 first = row->Points.front(), last = row->Points.back();
    ASSERT_NE(s.hand(), nullptr);
    ASSERT_NE(s.trail(), nullptr);

    // At rest on the first point through the start delay.
    EXPECT_TRUE(s.hand()->activeInHierarchy());
    ExpectNear(s.hand()->transform().position(), first, 1e-4f, "hand at rest");
    // With the loading frame this is about 0.92 s, still inside the 1 s start delay.
    s.w.Run(0.9);
    ExpectNear(s.hand()->transform().position(), first, 1e-4f, "hand during the delay");
    EXPECT_EQ(s.trail()->positionCount(), 0);

    // Half way through the first pass: the hand has moved on and the trail follows it.
    s.w.Run(0.1 + row->AnimTime / 2);
    // The run above used up the rest of the delay and half of the animation time, so the hand
    // should be well clear of both ends.
    const glm::vec3 mid = s.hand()->transform().position();
    EXPECT_GT(glm::distance(mid, first), 1.0f);
    EXPECT_GT(glm::distance(mid, last), 1.0f);
    EXPECT_TRUE(s.onboarding->shouldDraw());
    // Three different places show that the trail gathers points along the way; a line that merely
    // joined the start to the hand would have two.
    ASSERT_GE(Distinct(s.trail()->positions()).size(), 3u);
    ExpectNear(s.trail()->positions().back(), mid, 1e-4f, "trail ends at the hand");
    ExpectNear(s.trail()->positions().front(), first, 1e-3f, "trail starts at the first point");

    // After the pass the trail is gone and the hand waits on the first point again...
    s.w.Run(row->AnimTime / 2 + 0.3);
    // By now the first pass is over and about 0.3 s of the next delay has gone, so an empty trail
    // is expected here, not a late one.
    EXPECT_EQ(s.trail()->positionCount(), 0);
    EXPECT_FALSE(s.onboarding->shouldDraw());
    ExpectNear(s.hand()->transform().position(), first, 1e-4f, "hand back for the next pass");
    // ...and the next pass draws again.
    s.w.Run(0.7 + row->AnimTime / 2);
    // The 0.3 s above and this 0.7 s make up the second delay, and the rest is half a pass.
    EXPECT_GT(glm::distance(s.hand()->transform().position(), first), 1.0f);
    EXPECT_GE(Distinct(s.trail()->positions()).size(), 3u);

    // The first touch takes the hint away; the same finger draws the stroke.
    DrawingBoard* board = s.w.rt->FindFirst<DrawingBoard>();
    ASSERT_NE(board, nullptr);
    s.Finger(T::Down, {-3.9f, 9.35f});
    EXPECT_FALSE(s.onboarding->gameObject().activeSelf());
    // The hint object itself is what gets switched off; hand and trail are checked through the
    // hierarchy, where an inactive parent is enough to hide them.
    EXPECT_FALSE(s.hand()->activeInHierarchy());
    EXPECT_FALSE(s.trail()->gameObject().activeInHierarchy());
    s.Finger(T::Move, {-3.9f, 9.35f});
    s.Finger(T::Move, {-3.0f, 8.9f});
    s.Finger(T::Move, {-2.0f, 8.5f});
    // Read before the finger lifts, while the stroke is still being drawn. Three points mean the
    // touch that removed the hint also reached the board.
    EXPECT_GE(board->m_Line->positionCount(), 3);
    s.Finger(T::Up, {-2.0f, 8.5f});
    s.w.Run(0.1);
    EXPECT_FALSE(s.onboarding->gameObject().activeSelf()) << "the hint stays gone for the rest of the level";
}

TEST(OnboardingTest, OnlyTheLevelsOfTheTableShowAHint) {
    struct Case {
        int level;
        bool hint;
    };
    for (const Case c : {Case{1, true}, Case{2, true}, Case{3, false}, Case{8, false}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        ShippedScene s(c.level);
        ASSERT_NE(s.onboarding, nullptr);
        ASSERT_EQ(GameController::Instance()->CurrentLevelNumber(), c.level);
        EXPECT_EQ(s.onboarding->RowFor(c.level) != nullptr, c.hint);
        // This is the 1 s delay plus 0.6 s, so a level with a hint is in the middle of its first
        // pass and has a trail to check.
        s.w.Run(1.6);
        EXPECT_EQ(s.hand()->activeInHierarchy(), c.hint);
        EXPECT_EQ(s.trail()->positionCount() > 0, c.hint);
        // Catches an animation that runs unseen on a level without a hint, which the two checks
        // above would miss.
        EXPECT_EQ(engine::Tween::IsTweening(s.onboarding->m_Hand), c.hint);
        // Without a row there is nothing to compare: RowFor gives null and the trail has no front
        // point.
        if (c.hint) {
            ExpectNear(s.trail()->positions().front(), s.onboarding->RowFor(c.level)->Points.front(), 1e-3f,
                       "the trail starts at the level's first point");
        }
    }
}

namespace {

// A level scene with an Onboarding built in code from the given rows.
struct HintFixture : ::testing::Test {
    GameWorld w;
    engine::InputSystem input;
    Onboarding* onboarding = nullptr;
    engine::GameObject* hand = nullptr;
    engine::LineRenderer* trail = nullptr;

    void TearDown() override { w.rt->RemoveSystem(&input); }

    // Call it once at the start of a test; hand, trail and onboarding are null until the frame at
    // its end has run. A failed assertion in here leaves only this helper, and the test body still
    // goes on.
    void Load(std::vector<Row> rows, int levelNumber) {
        w.rt->AddSystem(&input);
        engine::SettingsStore::Get().SetInt(Velmo::Settings::Constants::KEY_CURRENT_LEVEL_NULBER, levelNumber);
        LevelSceneConfig cfg;
        cfg.levels = Catalogue(3);
        cfg.constant = ShippedGameConstant();
        w.rt->SetBuildList({"level"});
        // The rows and the config are captured by copy because the runtime keeps the factory
        // beyond this call; the fixture is captured by pointer so that the factory can fill in its
        // members.
        w.rt->SetSceneFactory([this, cfg, rows](engine::Runtime& rt, int) {
            InstallLevelSceneObjects(rt, cfg);
            engine::GameObject* root = rt.CreateObject("Onboarding");
            trail = rt.CreateObject("Trail", &root->transform())->AddComponent<engine::LineRenderer>();
            hand = rt.CreateObject("Hand", &root->transform());
            // Starts switched off, so a hand found active after loading was switched on by the
            // hint, and one found inactive was left alone.
            hand->SetActive(false);
            onboarding = root->AddComponent<Onboarding>();
            // The rows arrive after the component is added, so it can read them only once the
            // factory has gone on past this line.
            onboarding->m_LevelToPointsConfig = rows;
            onboarding->m_Hand = hand;
            onboarding->m_Line = trail;
        });
        w.rt->LoadScene(0);
        w.rt->Frame(kFrame);
        ASSERT_EQ(GameController::Instance()->CurrentLevelNumber(), levelNumber);
    }
    glm::vec3 handAt() const { return hand->transform().position(); }
    // The position is in screen pixels here, not in the world, and no release follows: the press
    // alone has to remove the hint.
    void Touch() {
        input.Push({T::Down, 0, {10.0f, 10.0f}, false});
        w.rt->Frame(kFrame);
    }
};

}  // namespace

TEST_F(HintFixture, ALaterRowForTheSameLevelReplacesTheEarlierOne) {
    // The row for level 2 sits between the two for level 1, so neither the first row nor a
    // neighbouring one can pass for the right answer.
    Load({Row{1, {{0, 0, 0}, {5, 0, 0}}, 1.0f}, Row{2, {{9, 9, 0}, {8, 8, 0}}, 1.0f},
          Row{1, {{0, 3, 0}, {2, 3, 0}, {4, 3, 0}}, 2.0f}},
         1);
    ASSERT_NE(onboarding->RowFor(1), nullptr);
    EXPECT_FLOAT_EQ(onboarding->RowFor(1)->AnimTime, 2.0f);
    EXPECT_TRUE(hand->activeSelf());
    ExpectNear(handAt(), {0, 3, 0}, 1e-5f, "at the later row's first point");
    w.Run(1.0 + 1.0);  // half of the later row's 2 s pass
    EXPECT_NEAR(handAt().y, 3.0f, 1e-4f);
    EXPECT_GT(handAt().x, 0.5f);
    EXPECT_LT(handAt().x, 3.9f) << "still on its way: the pass takes the later row's time";
    // The loading frame is subtracted, so 2.9 s have passed in all: 1 s of delay and 1.9 s of the
    // 2 s pass.
    w.Run(0.9 - kFrame);  // 95 % of the pass
    // At an even speed the hand would be at x = 3.8, which is 0.2 short. The tolerance of 0.05
    // therefore also demands that it slows down towards the end.
    ExpectNear(handAt(), {4, 3, 0}, 0.05f, "near the end of the later row's path");
}

TEST_F(HintFixture, ATouchBeforeTheDelayRemovesTheHintBeforeTheHandMoves) {
    Load({Row{1, {{0, 0, 0}, {5, 0, 0}}, 1.0f}}, 1);
    w.Run(0.5);
    Touch();
    EXPECT_FALSE(onboarding->gameObject().activeSelf());
    EXPECT_FALSE(hand->activeInHierarchy());
    ExpectNear(handAt(), {0, 0, 0}, 1e-6f, "the hand never moved");
    EXPECT_EQ(trail->positionCount(), 0);
}

TEST_F(HintFixture, ASinglePointLeavesTheHandRestingAndTheTrailAtOnePlace) {
    Load({Row{1, {{2, 1, 0}}, 1.0f}}, 1);
    ExpectNear(handAt(), {2, 1, 0}, 1e-6f, "at its point");
    for (int i = 0; i < 30; ++i) {  // through the delay, the pass and into the next
        w.Run(0.1);
        ExpectNear(handAt(), {2, 1, 0}, 1e-6f, "resting");
        // An empty trail is allowed, as during the delay, and so are repeated samples of the one
        // point.
        EXPECT_LE(Distinct(trail->positions()).size(), 1u);
    }
}

TEST_F(HintFixture, TheHintEndsAfterAHundredPassesWithTheHandAtTheEnd) {
    Load({Row{1, {{0, 0, 0}, {1, 0, 0}}, 0.1f}}, 1);
    // A hundred passes of the 1 s delay and 0.1 s along the path; frames of 0.1 s.
    int passesSeen = 0;
    bool wasDrawing = false;
    // The passes take 100 x 1.1 s = 110 s and the loop runs for 120 s, so a pass too many would be
    // counted as well.
    for (int i = 0; i < 1200; ++i) {
        w.rt->Frame(0.1);
        const bool drawing = trail->positionCount() > 0;
        // Counts the change from an empty trail to a drawn one. It relies on the trail being
        // cleared between passes; otherwise they would merge into one.
        if (drawing && !wasDrawing) ++passesSeen;
        wasDrawing = drawing;
    }
    EXPECT_FALSE(onboarding->sequence().IsActive());
    ExpectNear(handAt(), {1, 0, 0}, 1e-4f, "at the end of the last pass");
    EXPECT_EQ(trail->positionCount(), 0);
    EXPECT_EQ(passesSeen, 100) << "one growing trail per pass";
    EXPECT_TRUE(hand->activeSelf()) << "no touch: the hand stays";
}

TEST_F(HintFixture, ALevelWithoutARowLeavesTheHandAsTheSceneGaveIt) {
    // The only row belongs to level 2 while level 1 is played.
    Load({Row{2, {{0, 0, 0}, {5, 0, 0}}, 1.0f}}, 1);
    w.Run(2.0);
    EXPECT_FALSE(hand->activeSelf());
    EXPECT_EQ(trail->positionCount(), 0);
    EXPECT_TRUE(onboarding->points().empty());
    Touch();
    EXPECT_FALSE(onboarding->gameObject().activeSelf()) << "the touch switches the idle hint off all the same";
}

TEST(OnboardingTest, EachShippedHintTracesTheStrokeThatWinsItsLevel) {
    GameWorld w;
    const auto tmpl = engine::Assets::LoadTemplate("Onboarding");
    engine::GameObject* root = tmpl->Instantiate(*w.rt);
    auto* onboarding = root->GetComponent<Onboarding>();
    ASSERT_NE(onboarding, nullptr);
    // An empty table would let the loop below pass without checking anything.
    ASSERT_FALSE(onboarding->m_LevelToPointsConfig.empty());
    for (const Row& row : onboarding->m_LevelToPointsConfig) {
        SCOPED_TRACE("level " + std::to_string(row.LevelNumber));
        char name[64];
        // The number is padded to two digits, so level 1 reads level01.json.
        std::snprintf(name, sizeof name, "solutions/draw/level%02d.json", row.LevelNumber);
        const auto script = engine::Assets::ParseFile(std::filesystem::path(HEADWAY_ASSETS_DIR) / name);
        const nlohmann::json* stroke = nullptr;
        for (const auto& e : script)
            if (e.value("type", "") == "stroke") {
                // Points into the parsed script, which lives until the end of this round of the
                // loop. Only the first stroke counts.
                stroke = &e;
                break;
            }
        ASSERT_NE(stroke, nullptr) << name << " draws no stroke";
        const auto& world = (*stroke)["world"];
        ASSERT_GE(row.Points.size(), 2u);
        const glm::vec2 from(world.front()[0].get<float>(), world.front()[1].get<float>());
        const glm::vec2 to(world.back()[0].get<float>(), world.back()[1].get<float>());
        // Only x and y are compared, and only at the two ends; the path between them may differ
        // from the stroke. Depth has its own check below.
        EXPECT_LT(glm::distance(glm::vec2(row.Points.front()), from), 0.3f) << "starts where the winning stroke starts";
        EXPECT_LT(glm::distance(glm::vec2(row.Points.back()), to), 0.3f) << "ends where the winning stroke ends";
        EXPECT_LT(row.Points.front().z, -0.5f) << "drawn in front of the level";
    }
}
