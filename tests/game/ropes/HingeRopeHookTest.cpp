/*
 * Checks how a hook builds a chain of hinged nodes down to a target, draws it as a spline and
 * tube, and loses nodes when cut. The fixture tests place a hook and a target in a bare world,
 * call BuildRope or SearchForTargetAndBuildRope, then read the nodes, joints and spline back from
 * the hook. Where the drawn rope or cleanup matters, a frame runs between the action and the
 * check. Effects are counted from the recorder, a log shared by the whole process. The last two
 * tests load a whole level instead, so the rope is built by the level code.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "EffectManagers.h"
#include "GameWorld.h"
#include "LevelScene.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Recorder.h"
#include "engine/core/Template.h"
#include "engine/physics/EdgeCollider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/spline/Spline.h"
#include "engine/spline/TubeGenerator.h"
#include "framework/ContentError.h"
#include "framework/EventManager.h"
#include "presentation/ParticleManager.h"
#include "presentation/SoundManager.h"
#include "ropes/HingeRopeHook.h"
#include "ropes/RopeAttachTarget.h"

namespace {

// The shipped RopeHingePoint template over a still target, in a headless
// world with the managers whose effects a cut plays.
struct HingeRopeHookTest : ::testing::Test {
    GameWorld w;
    // Parent of the hooks and targets made by the helpers, and the object passed to BuildRope as
    // the parent of the node container.
    engine::GameObject* root = nullptr;

    void SetUp() override {
        root = w.rt->CreateObject("LEVEL");
        AddSliceSoundManager(*w.rt);
        AddParticleManager(*w.rt, {Particles::RopeSlice});
    }

    // Kinematic, so the target stays put when a frame runs and still offers a body for the last
    // node's hinge.
    engine::GameObject* Target(const glm::vec3& at) {
        engine::GameObject* t = w.rt->CreateObject("Target", &root->transform());
        t->transform().SetPosition(at);
        t->AddComponent<engine::Rigidbody>()->SetKinematic(true);
        return t;
    }
    // The position is set after instantiation and before the test builds the rope, because node 0
    // stands where the hook is at that moment.
    HingeRopeHook* Hook(const glm::vec3& at) {
        engine::GameObject* o = engine::Assets::LoadTemplate("RopeHingePoint")->Instantiate(*w.rt, &root->transform());
        o->transform().SetPosition(at);
        auto* hook = o->GetComponent<HingeRopeHook>();
        // A fatal ASSERT cannot be used in a function that returns a value, so a null hook is
        // reported here and still handed to the caller.
        EXPECT_NE(hook, nullptr);
        return hook;
    }
    static glm::vec3 At(const engine::ObjectRef& o) { return o->transform().position(); }
    // Each comparison yields 0 or 1, so the sum is the number of entries with that name since the
    // recorder was last cleared.
    static int Count(const char* category, const std::string& name) {
        int n = 0;
        for (const auto& e : engine::Recorder::Category(category)) n += e["name"] == name;
        return n;
    }
};

struct ChainCase {
    float height;  // of the hook above its target
    size_t nodes;
    // GoogleTest prints the parameter through this operator; without it a failing case would show
    // as raw bytes.
    friend std::ostream& operator<<(std::ostream& os, const ChainCase& c) {
        return os << "hook " << c.height << " above: " << c.nodes << " nodes";
    }
};
// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the fixture's own.
struct HingeRopeHookChain : HingeRopeHookTest, ::testing::WithParamInterface<ChainCase> {};

}  // namespace

// Nodes go down from the hook one unit at a time, and the first one at most 2 from the target is
// the last. From 10.5 up they stand at 10.5, 9.5 and so on to 1.5 above the target, which makes
// 10.
TEST_P(HingeRopeHookChain, NodesOneUnitApartDownToWithinTwoOfTheTarget) {
    const ChainCase c = GetParam();
    engine::GameObject* target = Target({3.0f, 1.0f, 0.0f});
    HingeRopeHook* hook = Hook({3.0f, 1.0f + c.height, 0.0f});
    hook->BuildRope(target, root);

    ASSERT_EQ(hook->nodes().size(), c.nodes);
    EXPECT_EQ(hook->target(), target);
    engine::GameObject* parent = hook->nodeParent();
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(parent->name(), "NodeParent");
    // The container hangs under the root passed to BuildRope, not under the hook, so moving the
    // hook's transform does not carry the nodes along.
    EXPECT_EQ(parent->parent(), root) << "the chain does not follow the hook";
    for (size_t i = 0; i < c.nodes; ++i) {
        SCOPED_TRACE(i);
        engine::GameObject* node = hook->nodes()[i].get();
        EXPECT_EQ(node->parent(), parent);
        EXPECT_NEAR(node->transform().position().x, 3.0f, 1e-5f);
        EXPECT_NEAR(node->transform().position().y, 1.0f + c.height - static_cast<float>(i), 1e-4f);
        auto* body = node->GetComponent<engine::Rigidbody>();
        EXPECT_EQ(body->isKinematic(), i == 0) << "only the anchor is held";
        // Each hinge points down the chain: node i holds the body of node i + 1, and the last node
        // holds the target's body.
        engine::Rigidbody* next = i + 1 < c.nodes ? hook->nodes()[i + 1]->GetComponent<engine::Rigidbody>()
                                                  : target->GetComponent<engine::Rigidbody>();
        EXPECT_EQ(node->GetComponent<engine::HingeJoint>()->connectedBody(), next);
    }
    const float gap = glm::distance(At(hook->nodes().back()), target->transform().position());
    EXPECT_LE(gap, 2.0f + 1e-4f);
    // The node before the last was still more than 2 away, so one more unit leaves more than 1. A
    // single node has no such predecessor and may stand on the target itself, as in the case of
    // height 0.
    if (c.nodes > 1) {
        EXPECT_GT(gap, 1.0f);
    }
    // The spline runs through the nodes, then the target.
    ASSERT_NE(hook->ropeSpline(), nullptr);
    EXPECT_EQ(hook->ropeSpline()->pointCount(), static_cast<int>(c.nodes) + 1);
    EXPECT_EQ(hook->ropeSpline()->type(), engine::Spline::Type::BSpline);
    EXPECT_NE(hook->ropeTube(), nullptr);
}

// Heights 2 and 3 put the last node exactly 2 from the target, which must not add another node;
// 2.5 needs a second one. Height 0 gives no direction to walk in and still makes the anchor. 101
// is the longest rope allowed: 99 steps of one unit plus the final 2.
INSTANTIATE_TEST_SUITE_P(Heights, HingeRopeHookChain,
                         ::testing::Values(ChainCase{10.5f, 10}, ChainCase{1.5f, 1}, ChainCase{2.0f, 1},
                                           ChainCase{0.0f, 1}, ChainCase{2.5f, 2}, ChainCase{3.0f, 2},
                                           ChainCase{101.0f, 100}));

// The longest rope is 100 nodes: a target further off is refused before a
// node is made (every node is a body, a collider and a hinge).
TEST_F(HingeRopeHookTest, ATargetBeyondTheLongestRopeBuildsNothing) {
    // The first hook is 101.6 above the target, just over the limit; the second is over a million
    // units off, where building first and checking later would be costly.
    for (const glm::vec3 far : {glm::vec3(3.0f, 102.6f, 0.0f), glm::vec3(-1e6f, 1e6f, 0.0f)}) {
        SCOPED_TRACE(far.y);
        engine::GameObject* target = Target({3.0f, 1.0f, 0.0f});
        HingeRopeHook* hook = Hook(far);
        // Caught by hand rather than with EXPECT_THROW so that the message, which must name the
        // limit, can be read.
        try {
            hook->BuildRope(target, root);
            ADD_FAILURE() << "a rope " << glm::distance(far, target->transform().position()) << " long was built";
        } catch (const Velmo::Tech::ContentError& e) {
            EXPECT_NE(std::string(e.what()).find("a rope reaches at most 101 units (100 nodes)"), std::string::npos)
                << e.what();
        }
        EXPECT_TRUE(hook->nodes().empty());
        EXPECT_EQ(hook->nodeParent(), nullptr);
        // Searching the world as well catches a container that was created but never stored in the
        // hook.
        EXPECT_EQ(w.rt->Find("NodeParent"), nullptr);
    }
}

// The markers nest as Prop, First, Second, so First has index 0 and Second index 1. The bad
// indices lie just outside that range on either side.
TEST_F(HingeRopeHookTest, AMarkedPointIsFoundInHierarchyOrderAndABadIndexBuildsNothing) {
    engine::GameObject* prop = w.rt->CreateObject("Prop", &root->transform());
    engine::GameObject* first = w.rt->CreateObject("First", &prop->transform());
    first->AddComponent<RopeAttachTarget>();
    engine::GameObject* second = w.rt->CreateObject("Second", &first->transform());
    second->transform().SetPosition({0.0f, -4.0f, 0.0f});
    second->AddComponent<RopeAttachTarget>();
    // Second has its own body, so the rope must hold that one. The body is dynamic, but no frame
    // runs here, so it is still at -4 when the rope is measured.
    second->AddComponent<engine::Rigidbody>();

    for (int bad : {-1, 2}) {
        HingeRopeHook* hook = Hook({0.0f, 5.0f, 0.0f});
        EXPECT_THROW(hook->SearchForTargetAndBuildRope(prop, root, bad), Velmo::Tech::ContentError) << bad;
        EXPECT_TRUE(hook->nodes().empty());
        EXPECT_EQ(hook->nodeParent(), nullptr);
        EXPECT_EQ(w.rt->Find("NodeParent"), nullptr) << "nothing is built for index " << bad;
    }
    HingeRopeHook* hook = Hook({0.0f, 5.0f, 0.0f});
    hook->SearchForTargetAndBuildRope(prop, root, 1);
    EXPECT_EQ(hook->target(), second);
    ASSERT_EQ(hook->nodes().size(), 8u);  // 9 units: nodes at 5 .. -2, the last 2 from the point
    EXPECT_EQ(hook->nodes().back()->GetComponent<engine::HingeJoint>()->connectedBody(),
              second->GetComponent<engine::Rigidbody>());
}

// A marker with no body of its own: the rope holds the prop it marks.
TEST_F(HingeRopeHookTest, AMarkerWithoutABodyHangsTheRopeOnItsPropsBody) {
    engine::GameObject* prop = w.rt->CreateObject("Plank", &root->transform());
    prop->transform().SetPosition({0.0f, 0.0f, 0.0f});
    auto* plank = prop->AddComponent<engine::Rigidbody>();
    engine::GameObject* marker = w.rt->CreateObject("Marker", &prop->transform());
    marker->transform().SetLocalPosition({1.0f, 0.0f, 0.0f});
    marker->AddComponent<RopeAttachTarget>();
    HingeRopeHook* hook = Hook({1.0f, 6.0f, 0.0f});
    hook->SearchForTargetAndBuildRope(prop, root, 0);
    // The target stays the marker, which sets where the rope ends, while the hinge takes the
    // plank's body.
    EXPECT_EQ(hook->target(), marker);
    ASSERT_FALSE(hook->nodes().empty());
    EXPECT_EQ(hook->nodes().back()->GetComponent<engine::HingeJoint>()->connectedBody(), plank);
}

TEST_F(HingeRopeHookTest, TheDrawnRopeFollowsTheNodesAndASwipeCanMeetIt) {
    engine::GameObject* target = Target({0.0f, 0.0f, 0.0f});
    HingeRopeHook* hook = Hook({0.0f, 6.5f, 0.0f});
    hook->BuildRope(target, root);
    w.rt->Frame(0.02);
    engine::Spline* spline = hook->ropeSpline();
    ASSERT_EQ(spline->pointCount(), 7);  // six nodes and the target
    // Compared with where the nodes are now, not where they were built, since the frame has run a
    // physics step in between.
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(glm::distance(spline->GetPoint(i).position, At(hook->nodes()[i])), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(spline->GetPoint(6).position, target->transform().position()), 0.0f, 1e-4f);
    EXPECT_EQ(spline->GetPoint(0).normal, glm::vec3(0.0f, 0.0f, 1.0f));
    EXPECT_FLOAT_EQ(spline->GetPoint(0).size, 0.5f);

    // A swipe across the middle of the rope meets the hook's own object.
    const auto hits = engine::Physics::RaycastAll2D({-3.0f, 3.0f}, {1.0f, 0.0f}, 6.0f, 1u << 13, false);
    // The ray runs from x = -3 to 3 at height 3, between the nodes at 3.5 and 2.5. A single hit
    // means the rope answers as one object on layer 13, not node by node.
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].gameObject(), &hook->gameObject());
    EXPECT_NEAR(hits[0].point.y, 3.0f, 1e-3f);
}

TEST_F(HingeRopeHookTest, EveryCutTakesTheNodesPastItWithItsEffects) {
    engine::GameObject* target = Target({0.0f, 0.0f, 0.0f});
    HingeRopeHook* hook = Hook({0.0f, 10.5f, 0.0f});
    hook->BuildRope(target, root);
    w.rt->Frame(0.02);
    engine::TubeGenerator* tube = hook->ropeTube();
    ASSERT_NE(tube, nullptr);
    // Kept from before any cut, since each cut scales the tube's current value in place.
    const glm::vec2 uv = tube->uvScale;
    // Drops what was recorded while building, so the counts below come from the cuts alone.
    engine::Recorder::Clear();

    // Between nodes 5 (at 5.5) and 6 (at 4.5): node 6 onwards goes.
    const glm::vec3 first(0.0f, 5.0f, 0.0f);
    // Projected before the cut, because BreakRope shortens the spline and the same point would
    // then give another percentage.
    const double p1 = hook->ropeSpline()->Project(first).percent;
    hook->BreakRope(first);
    EXPECT_TRUE(hook->isBroken());
    EXPECT_EQ(hook->nodes().size(), 6u);
    EXPECT_EQ(tube->cap, engine::TubeGenerator::Cap::Flat);
    EXPECT_NEAR(tube->uvScale.x, uv.x * p1, 1e-5);
    EXPECT_NEAR(tube->uvScale.y, uv.y * p1, 1e-5);
    // The spline drops to the remaining nodes by the end of this frame; the second cut's
    // percentage must be measured on that shorter curve.
    w.rt->Frame(0.02);
    EXPECT_EQ(hook->ropeSpline()->pointCount(), 6) << "the cut rope ends at its last node, not at the target";
    EXPECT_NE(w.rt->Find("Target"), nullptr);

    // Close to the hook: only the anchor stays; the texture scale shrinks again.
    const glm::vec3 second(0.0f, 10.4f, 0.0f);
    const double p2 = hook->ropeSpline()->Project(second).percent;
    // Guards the setup: six nodes are left, and a cut within the first sixth of the rope must
    // leave only the first.
    ASSERT_LT(p2, 1.0 / 6.0);
    hook->BreakRope(second);
    ASSERT_EQ(hook->nodes().size(), 1u);
    EXPECT_EQ(hook->nodes().front()->GetComponent<engine::Rigidbody>()->isKinematic(), true);
    // The second percentage is a share of the already shortened rope, so the two factors multiply.
    EXPECT_NEAR(tube->uvScale.x, uv.x * p1 * p2, 1e-5);

    // The last node goes with the next cut, and the container with it.
    hook->BreakRope(At(hook->nodes().front()));
    EXPECT_TRUE(hook->nodes().empty());
    // The container's removal is checked only after a frame, while the node list is already empty
    // right after the cut.
    w.rt->Frame(0.02);
    EXPECT_EQ(hook->nodeParent(), nullptr);
    EXPECT_EQ(w.rt->Find("NodeParent"), nullptr);

    EXPECT_EQ(Count("sounds", "Slice"), 3);
    EXPECT_EQ(Count("particles", "RopeSlice"), 3);
    EXPECT_EQ(Count("haptics", "MediumImpact"), 3);
    const auto particles = engine::Recorder::Category("particles");
    EXPECT_NEAR(particles[0]["position"][1].get<float>(), 5.0f, 1e-4f) << "the effect plays at the cut";

    // Nothing is left to cut: no effect either.
    hook->BreakRope(first);
    EXPECT_EQ(Count("particles", "RopeSlice"), 3);
}

// The cut lies beyond the last node, which stands 1.5 above the target, so no node is past it. One
// must go all the same, or the rope would stay tied: 10 nodes become 9.
TEST_F(HingeRopeHookTest, ACutAtTheFarEndStillTakesTheLastNode) {
    engine::GameObject* target = Target({0.0f, 0.0f, 0.0f});
    HingeRopeHook* hook = Hook({0.0f, 10.5f, 0.0f});
    hook->BuildRope(target, root);
    w.rt->Frame(0.02);
    hook->BreakRope(target->transform().position());
    EXPECT_EQ(hook->nodes().size(), 9u);
}

// A level whose head hangs from a rope: it stays up until the rope is cut.
TEST(HingeRopeHookLevel, TheFirstCutReleasesTheHead) {
    GameWorld w;
    auto level = SimpleLevel();
    level->headTransformConfig.position = {-2.0f, 6.0f, 0.0f};
    LevelConfig::PropConfigV2 rope = Prop(GameConstant::PropName::RopeHingePoint, {-2.0f, 12.0f, 0.0f});
    // Ties the rope to the level's goal, here the head, instead of to a marker on another prop.
    rope.ShouldAttachToGoalTarget = true;
    level->propConfigV2s.push_back(rope);
    LoadOneLevelScene(w, level);
    w.rt->Frame(0.02);

    auto* hook = w.rt->FindFirst<HingeRopeHook>();
    ASSERT_NE(hook, nullptr);
    engine::GameObject* head = hook->target();
    ASSERT_NE(head, nullptr);
    EXPECT_TRUE(head->CompareTag("Head"));
    // The hook is 6 above the head, so nodes stand at 12, 11, 10, 9 and 8, the last one 2 from it.
    EXPECT_EQ(hook->nodes().size(), 5u);
    Velmo::Tech::EventManager::TriggerEvent(Velmo::Settings::Events::OnGameStart, true);
    w.Run(1.0);
    // Taken after a second of play, so the fall below is measured from where the head hangs, not
    // from its configured height.
    const float hanging = head->transform().position().y;
    EXPECT_GT(hanging, 4.0f) << "the rope holds the head up";

    hook->BreakRope({-2.0f, 9.0f, 0.0f});
    w.Run(1.0);
    EXPECT_LT(head->transform().position().y, hanging - 2.0f) << "the cut rope lets the head fall";
}

// A rope sent to a marker its prop lacks stops the level build there.
TEST(HingeRopeHookLevel, AMissingMarkerStopsTheBuildBeforeTheRope) {
    GameWorld w;
    auto level = SimpleLevel();  // its platform is prop 0, without markers
    LevelConfig::PropConfigV2 rope = Prop(GameConstant::PropName::RopeHingePoint, {0.0f, 8.0f, 0.0f});
    rope.ShouldAttachToGoalTarget = false;
    rope.PropIndexToSearchForTarget = 0;
    rope.ChildMarkerIndex = 3;
    level->propConfigV2s.push_back(rope);
    // Placed after the rope in the list, so its absence shows that the build stopped at the rope.
    level->propConfigV2s.push_back(Prop(GameConstant::PropName::Rock, {4.0f, 8.0f, 0.0f}));
    LoadOneLevelScene(w, level);
    w.rt->Frame(0.02);

    EXPECT_EQ(w.rt->Find("NodeParent"), nullptr);
    EXPECT_EQ(w.rt->Find("Rock"), nullptr) << "nothing after the rope is placed";
    ASSERT_NE(w.rt->FindFirst<HingeRopeHook>(), nullptr) << "what was placed stays";
    // The load does not throw to its caller; the failure is reported as a logged error, whose text
    // must name the bad index.
    const auto errors = w.Messages(engine::LogLevel::Error);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.back().find("ChildMarkerIndex 3"), std::string::npos) << errors.back();
}
