/*
 * Checks how a swipe becomes a cutting plane, and how SliceController responds when
 * Events::OnSliceableReached names an object. The plane cases call PlaneOf directly and need no
 * scene. The remaining tests share a fixture that builds a level with a rope, adds the controller
 * and then sends the event with a SliceDetail holding the swipe line, the object and the hit
 * point. Outcomes are read from the rope hook, the level root's children and the particle entries
 * in engine::Recorder. Rope results are read right after the event, block results one frame later.
 */
#include <gtest/gtest.h>

#include <string>

#include "EffectManagers.h"
#include "GameWorld.h"
#include "LevelScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/Recorder.h"
#include "engine/core/Template.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "framework/EventManager.h"
#include "presentation/ParticleManager.h"
#include "ropes/HingeRopeHook.h"
#include "slicing/SliceBoard.h"
#include "slicing/SliceController.h"
#include "slicing/SliceableObject.h"

using Velmo::Settings::Events;
using Velmo::Tech::EventManager;

namespace {

// A swipe from start to end and the unit normal expected for it; name becomes the suffix of the
// generated test.
struct PlaneCase {
    const char* name;
    glm::vec3 start, end;
    glm::vec3 normal;
};

// A swipe and its reverse share one normal as long as it has an x part: (3,4) has direction (0.6,
// 0.8), and of its two perpendiculars (0.8, -0.6) is the one with positive x. A level swipe has x
// = 0 in its normal, so the sign there follows the direction instead: +y to the right, -y to the
// left.
const PlaneCase kPlanes[] = {
    {"upward", {0, 0, 0}, {3, 4, 0}, {0.8f, -0.6f, 0}},
    {"downward_along_the_same_line", {3, 4, 0}, {0, 0, 0}, {0.8f, -0.6f, 0}},
    {"level_to_the_right", {-2, 1, 0}, {2, 1, 0}, {0, 1, 0}},
    {"level_to_the_left", {2, 1, 0}, {-2, 1, 0}, {0, -1, 0}},
    {"straight_up", {1, -3, 0}, {1, 3, 0}, {1, 0, 0}},
    {"straight_down", {1, 3, 0}, {1, -3, 0}, {1, 0, 0}},
};

struct SliceControllerPlane : ::testing::TestWithParam<PlaneCase> {};

}  // namespace

// The plane is held as dot(normal, q) + distance = 0, so distance is minus the dot of the normal
// with a point on it. For the level swipe to the right at y = 1 that gives -1. Shifting the points
// along z must change nothing, because the normal has no z part.
TEST_P(SliceControllerPlane, HoldsTheSwipeAndTheDepthAxisWithItsNormalTowardPlusX) {
    const PlaneCase& c = GetParam();
    const SliceController::CuttingPlane p = SliceController::PlaneOf(c.start, c.end);
    EXPECT_NEAR(glm::distance(p.normal, c.normal), 0.0f, 1e-5f) << p.normal.x << " " << p.normal.y << " " << p.normal.z;
    EXPECT_GE(p.normal.x, 0.0f);
    // Both ends of the swipe and any depth lie on the plane.
    for (const glm::vec3& q : {c.start, c.end, c.start + glm::vec3(0, 0, 7), c.end - glm::vec3(0, 0, 3)})
        EXPECT_NEAR(glm::dot(p.normal, q) + p.distance, 0.0f, 1e-4f);
    EXPECT_EQ(p.a, c.start);
}

// gtest takes letters, digits and underscores in these names and needs them to be unique, which
// limits what kPlanes may use as a name.
INSTANTIATE_TEST_SUITE_P(Swipes, SliceControllerPlane, ::testing::ValuesIn(kPlanes),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

// A level whose head hangs from a rope, with a slice controller in the scene.
struct SliceControllerRope : ::testing::Test {
    GameWorld w;
    HingeRopeHook* hook = nullptr;
    SliceController* controller = nullptr;

    // The frame has to come before the search for the hook, since the rope is built while the
    // level scene loads. Clearing the recorder last keeps entries made during loading out of the
    // counts. If the hook is missing, the fatal assert here also stops the test body from running,
    // so the tests use hook unchecked.
    void SetUp() override {
        auto level = SimpleLevel();
        level->headTransformConfig.position = {-2.0f, 6.0f, 0.0f};
        LevelConfig::PropConfigV2 rope = Prop(GameConstant::PropName::RopeHingePoint, {-2.0f, 12.0f, 0.0f});
        rope.ShouldAttachToGoalTarget = true;
        level->propConfigV2s.push_back(rope);
        LoadOneLevelScene(w, level);
        w.rt->Frame(0.02);  // the level scene loads and builds
        controller = w.rt->CreateObject("SliceController")->AddComponent<SliceController>();
        // Both slice effects are known, so that the one a rope cut must not play could show.
        AddParticleManager(*w.rt, {Particles::Slice, Particles::RopeSlice});
        hook = w.rt->FindFirst<HingeRopeHook>();
        ASSERT_NE(hook, nullptr);
        engine::Recorder::Clear();
    }
    // Sends a level swipe at y = 9, between the head at y = 6 and the hinge point at y = 12, which
    // crosses the rope's x = -2 halfway. The detail lives on this stack frame, so its address is
    // good only until the call returns.
    void Reach(engine::GameObject* object, const glm::vec3& hit) {
        SliceBoard::SliceDetail detail;
        detail.LineStartPosition = {-5.0f, 9.0f, 0.0f};
        detail.LineEndPosition = {1.0f, 9.0f, 0.0f};
        detail.SliceableInfo.Sliceable = object;
        detail.SliceableInfo.HitPoint = hit;
        EventManager::TriggerEvent(Events::OnSliceableReached, &detail);
    }
    // Counts the recorder entries of one category whose name matches; each comparison adds 0 or 1.
    static int Count(const char* category, const std::string& name) {
        int n = 0;
        for (const auto& e : engine::Recorder::Category(category)) n += e["name"] == name;
        return n;
    }
};

}  // namespace

TEST_F(SliceControllerRope, AReachedRopeIsCutAtTheHitPointWithoutTheSliceEffect) {
    // Taken before the event, because the cut must leave the hook with fewer nodes than this.
    const size_t before = hook->nodes().size();
    Reach(&hook->gameObject(), {-2.0f, 9.0f, 0.0f});
    EXPECT_TRUE(hook->isBroken());
    EXPECT_LT(hook->nodes().size(), before);
    EXPECT_EQ(Count("particles", "RopeSlice"), 1);
    EXPECT_EQ(Count("particles", "Slice"), 0) << "a rope is cut without the controller's own slice effect";
    EXPECT_EQ(controller->sliceStartPos(), glm::vec3(-5.0f, 9.0f, 0.0f));
    EXPECT_NEAR(controller->lastPlane().normal.y, 1.0f, 1e-6f) << "a level swipe to the right";
}

TEST_F(SliceControllerRope, OnlyTheHitObjectItselfIsLookedAt) {
    // A child of the hook: the rope hook is on its parent, so nothing happens.
    engine::GameObject* child = w.rt->CreateObject("Pin", &hook->gameObject().transform());
    Reach(child, {-2.0f, 9.0f, 0.0f});
    EXPECT_FALSE(hook->isBroken());
    // Neither sliceable nor a rope: ignored without a word.
    Reach(w.rt->CreateObject("Pebble"), {0.0f, 0.0f, 0.0f});
    EXPECT_FALSE(hook->isBroken());
    EXPECT_TRUE(engine::Recorder::Category("particles").empty());
}

namespace {
// A free block that a plane can cut, under the level root.
engine::GameObject* Block(engine::Runtime& rt, const char* name, const glm::vec3& at, engine::Transform* parent) {
    // The box spans 2 to either side of its position in x and 0.2 in y, and the mesh has the same
    // size as the collider. The kinematic body keeps it from falling before the cut.
    engine::GameObject* o = rt.CreateObject(name, parent);
    o->SetLayer(13);
    o->transform().SetPosition(at);
    o->AddComponent<engine::Rigidbody>()->SetKinematic(true);
    o->AddComponent<engine::BoxCollider>()->SetSize({4.0f, 0.4f, 1.0f});
    o->AddComponent<engine::MeshRenderer>()->SetMesh(
        std::make_shared<engine::Mesh>(engine::MeshFactory::Box({4.0f, 0.4f, 1.0f})));
    o->AddComponent<SliceableObject>();
    return o;
}
}  // namespace

TEST_F(SliceControllerRope, AReachedBlockIsCutInTwoWithTheSliceEffectWhereTheBladeMetIt) {
    engine::GameObject* root = w.rt->Find("LEVEL");
    ASSERT_NE(root, nullptr);
    Block(*w.rt, "Plank", {20.0f, 5.0f, 0.0f}, &root->transform());
    SliceBoard::SliceDetail detail;
    detail.LineStartPosition = {19.0f, 8.0f, 0.0f};  // a steep swipe across the plank's middle
    detail.LineEndPosition = {20.5f, 2.0f, 0.0f};
    detail.SliceableInfo.Sliceable = w.rt->Find("Plank");
    // The swipe passes y = 5 halfway between y = 8 and y = 2, so x is halfway between 19 and 20.5,
    // which is 19.75.
    detail.SliceableInfo.HitPoint = {19.75f, 5.0f, 0.0f};
    EventManager::TriggerEvent(Events::OnSliceableReached, &detail);
    w.rt->Frame(0.02);

    // An uncut plank would count as one, and a plank left beside its two halves as three.
    int pieces = 0;
    for (engine::Transform* child : root->transform().children())
        pieces += child->gameObject().GetComponent<SliceableObject>() != nullptr;
    EXPECT_EQ(pieces, 2);
    const auto particles = engine::Recorder::Category("particles");
    // Being fatal, this keeps particles[0] from being read out of an empty list.
    ASSERT_EQ(Count("particles", "Slice"), 1);
    EXPECT_NEAR(particles[0]["position"][0].get<float>(), 19.75f, 1e-4f);
    EXPECT_FALSE(hook->isBroken());
}

TEST_F(SliceControllerRope, ASliceableParentOfTheHitShapeIsNotCut) {
    engine::GameObject* root = w.rt->Find("LEVEL");
    engine::GameObject* plank = Block(*w.rt, "Plank", {20.0f, 5.0f, 0.0f}, &root->transform());
    // The event names this bare child, while the SliceableObject sits on its parent.
    engine::GameObject* blade = w.rt->CreateObject("Edge", &plank->transform());
    SliceBoard::SliceDetail detail;
    detail.LineStartPosition = {19.0f, 8.0f, 0.0f};
    detail.LineEndPosition = {20.5f, 2.0f, 0.0f};
    detail.SliceableInfo.Sliceable = blade;
    detail.SliceableInfo.HitPoint = {19.75f, 5.0f, 0.0f};
    EventManager::TriggerEvent(Events::OnSliceableReached, &detail);
    w.rt->Frame(0.02);
    // A box has six faces of two triangles, so 12 means the mesh was not cut.
    EXPECT_EQ(plank->GetComponent<engine::MeshRenderer>()->mesh()->triangleCount(), 12u) << "the plank is whole";
    EXPECT_EQ(Count("particles", "Slice"), 0);
}
