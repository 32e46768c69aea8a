/*
 * Builds levels out of the shipped prop templates and checks their parts, their drawn shape
 * against their collision shape, and how they move under load. The fixture loads the constant
 * table once per test; Build then puts the wanted props behind a fixed body, head and floor and
 * hands back the placed objects in the same order. Tests let the world settle, add a rock or a
 * chain where needed, and read transforms, joints and the log. The last two tests need no fixture:
 * they write a level file, start the whole game on it with RunGame and judge the run by its exit
 * code and summary.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "GameWorld.h"
#include "LevelScene.h"
#include "RunGame.h"
#include "engine/core/Template.h"
#include "engine/render/MeshRenderer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/EdgeCollider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PolygonCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SpringJoint.h"
#include "engine/spline/Spline.h"
#include "framework/EventDelegateManager.h"
#include "framework/EventManager.h"
#include "levels/LevelConfig.h"
#include "play/LevelBuilder.h"
#include "levels/LevelObject.h"
#include "props/AttatchPoint.h"
#include "props/Balloon.h"
#include "props/NonKinematicAfterTouch.h"
#include "props/PropAntiGravity.h"
#include "props/Pulse.h"
#include "ropes/NodeSpawner.h"

using PropName = GameConstant::PropName;

namespace {
// This list feeds both the test that builds each kind by itself and the one that puts them all
// into a running game, so a kind added here is covered by both.
const PropName kNewProps[] = {
    PropName::PropAntiGravity1,        PropName::Spring,
    PropName::SphereStone,             PropName::BalanceBase,
    PropName::SmallBalanceBase,        PropName::BalloonWithAttatchPoint,
    PropName::BalanceWithAttatchPoint, PropName::NonSliceableCentreHinge,
    PropName::NonSliceableDoubleHinge,
};

// A level built from the shipped templates table: one pair on a wide floor,
// then the given props.
struct PropTemplatesTest : ::testing::Test {
    GameWorld w;
    std::shared_ptr<const GameConstant> constant;
    void SetUp() override {
        w.rt->CreateObject("EventManager")->AddComponent<Velmo::Tech::EventManager>();
        w.rt->CreateObject("EventDelegateManager")->AddComponent<EventDelegateManager>();
        constant = engine::Assets::Load<GameConstant>("game_constant.json");
        // Build dereferences this pointer; a fatal failure here keeps the test bodies from
        // running.
        ASSERT_TRUE(constant);
    }
    // Builds the level; returns the objects placed for `props`, in order.
    std::vector<engine::GameObject*> Build(const std::vector<LevelConfig::PropConfigV2>& props) {
        LevelConfig level;
        level.headTransformConfig.position = {-8, 1, 0};
        level.bodyTransformConfig.position = {8, 0.25f, 0};
        level.propConfigV2s = {Prop(PropName::StaticPlatform1, {0, 0, 0}, {30, 0.5f, 1})};
        level.propConfigV2s.insert(level.propConfigV2s.end(), props.begin(), props.end());
        LevelBuilder::Build(level, *constant);
        std::vector<engine::GameObject*> out;
        // The result depends on the builder's child order. With two props the root's children 3
        // and 4 come back as elements 0 and 1. A missing root gives an empty list, which the
        // callers' size checks turn into a failure.
        engine::GameObject* root = w.rt->Find("LEVEL");
        if (!root) return out;
        // Body, head, floor, then the props.
        for (size_t i = 3; i < root->transform().childCount(); ++i)
            out.push_back(&root->transform().GetChild(i)->gameObject());
        return out;
    }
    // A rock already in play (a level's rocks wait for the first finger lift).
    engine::GameObject* Rock(glm::vec3 at) {
        engine::GameObject* rock = engine::Assets::LoadTemplate("Rock")->Instantiate(*w.rt, at, glm::quat(1, 0, 0, 0));
        rock->GetComponent<engine::Rigidbody>()->SetKinematic(false);
        return rock;
    }
    // Everything above plain information counts as a complaint. The tests do not empty the log
    // between builds, so in a loop over kinds a message also shows up under the kinds that follow;
    // the first name reported is the one to look at.
    std::vector<std::string> Complaints() const {
        std::vector<std::string> out;
        for (const auto& l : w.log)
            if (l.level != engine::LogLevel::Info) out.push_back(l.message);
        return out;
    }
};

// Gives null when the path leads nowhere, so callers assert on the result before using it.
engine::GameObject* Child(engine::GameObject* o, const char* path) {
    engine::Transform* t = o->transform().Find(path);
    return t ? &t->gameObject() : nullptr;
}

// Turns the 0 to 360 range into a signed tilt: 350 becomes -10 and 10 stays 10. Limits on either
// side of level can then be compared directly, with a tilt down to the right being negative.
float Degrees(engine::GameObject* o) {
    float z = o->transform().eulerAngles().z;
    return z > 180.0f ? z - 360.0f : z;
}
}  // namespace

TEST_F(PropTemplatesTest, EveryNewPropKindBuildsThroughALevelAndRunsWithAnEmptyLog) {
    for (PropName kind : kNewProps) {
        const std::string name(engine::EnumName(kind));
        auto placed = Build({Prop(kind, {0, 3, 0})});
        ASSERT_EQ(placed.size(), 1u) << name;
        engine::GameObject* o = placed[0];
        EXPECT_EQ(o->name(), name);
        auto* marker = o->GetComponent<LevelObject>();
        ASSERT_NE(marker, nullptr) << name;
        EXPECT_EQ(marker->PropName, kind);
        EXPECT_NEAR(glm::distance(o->transform().position(), glm::vec3(0, 3, 0)), 0.0f, 1e-5) << name;
        w.Run(1.0);
        EXPECT_EQ(Complaints(), std::vector<std::string>{}) << name;
        // A template that brought next to nothing with it would pass the checks above, so the
        // object and its children must hold more than two components together.
        EXPECT_GT(o->GetComponentsInChildren<engine::Component>().size(), 2u) << name;
    }
}

TEST_F(PropTemplatesTest, EachKindCarriesItsBehaviour) {
    auto placed = Build({Prop(PropName::PropAntiGravity1, {-6, 3, 0}), Prop(PropName::SphereStone, {-3, 3, 0}),
                         Prop(PropName::BalloonWithAttatchPoint, {0, 3, 0}),
                         Prop(PropName::BalanceWithAttatchPoint, {4, 3, 0})});
    ASSERT_EQ(placed.size(), 4u);
    engine::GameObject* bubble = placed[0];
    EXPECT_TRUE(bubble->CompareTag("Prop")) << "the head hands itself to Prop-tagged triggers";
    auto* anti = bubble->GetComponent<PropAntiGravity>();
    ASSERT_NE(anti, nullptr);
    // The script's own reference must lead to the body on the same object, since that is the body
    // it moves.
    EXPECT_EQ(anti->m_RB.get(), bubble->GetComponent<engine::Rigidbody>());
    EXPECT_NE(anti->m_Fan.get(), nullptr);
    EXPECT_TRUE(anti->m_RB->isKinematic());

    EXPECT_NE(placed[1]->GetComponent<NonKinematicAfterTouch>(), nullptr);
    EXPECT_TRUE(placed[1]->GetComponent<engine::Rigidbody>()->isKinematic());

    // The balloon's attach point sits in its hierarchy, so a chain tied there ties to the balloon.
    engine::GameObject* balloon = placed[2];
    auto balloonPoints = balloon->GetComponentsInChildren<AttatchPoint>();
    ASSERT_EQ(balloonPoints.size(), 1u);
    EXPECT_TRUE(balloonPoints[0]->gameObject().CompareTag("AttatchPoint"));
    // The search goes upwards from the point, the way from an attach point to the balloon that
    // owns it.
    EXPECT_EQ(balloonPoints[0]->gameObject().GetComponentInParent<Balloon>(), balloon->GetComponent<Balloon>());

    // The seesaw's attach points hinge chains to its plank.
    engine::GameObject* plank = Child(placed[3], "Plank");
    ASSERT_NE(plank, nullptr);
    auto points = placed[3]->GetComponentsInChildren<AttatchPoint>();
    ASSERT_EQ(points.size(), 2u);
    for (AttatchPoint* p : points) {
        EXPECT_TRUE(p->gameObject().CompareTag("AttatchPoint"));
        // The reference must be the plank's body. A chain hinged to another part of the seesaw
        // would not turn with the plank.
        EXPECT_EQ(p->RB.get(), plank->GetComponent<engine::Rigidbody>());
        EXPECT_NE(p->gameObject().GetComponentInChildren<Pulse>(), nullptr) << "its glow breathes";
    }
}

// What the player sees of a platform is what the head rolls on: every corner
// of its collision outline is a corner of its mesh, and the two reach equally
// high, so a bowl looks like a bowl and not like a flat slab.
TEST_F(PropTemplatesTest, EveryPlatformsMeshShowsItsCollisionOutline) {
    // Width and height are scaled differently, so a mesh and a collider that agree only at equal
    // scale are told apart.
    const glm::vec3 scale{3, 2, 1};
    for (PropName kind : {PropName::PlatformBase, PropName::StaticPlatform1, PropName::StaticPlatform2_Curved,
                          PropName::StaticPlatform3_Ramp}) {
        const std::string name(engine::EnumName(kind));
        auto placed = Build({Prop(kind, {0, 4, 0}, scale)});
        ASSERT_EQ(placed.size(), 1u) << name;
        engine::GameObject* o = placed[0];
        engine::Transform& t = o->transform();
        auto* renderer = o->GetComponent<engine::MeshRenderer>();
        ASSERT_TRUE(renderer && renderer->mesh()) << name;
        std::vector<glm::vec2> mesh;
        float meshTop = -1e9f;
        // Vertices are taken to world space and lose their z, because the collision shapes they
        // are compared with are flat.
        for (const glm::vec3& v : renderer->mesh()->positions) {
            const glm::vec3 p = t.TransformPoint(v);
            mesh.emplace_back(p.x, p.y);
            meshTop = std::max(meshTop, p.y);
        }
        // Collects the corners of all three collider kinds in the object's local space; a platform
        // may use one kind or a mixture.
        std::vector<glm::vec2> outline;
        for (auto* edge : o->GetComponents<engine::EdgeCollider>())
            for (glm::vec2 q : edge->points()) outline.push_back(q);
        for (auto* polygon : o->GetComponents<engine::PolygonCollider>())
            for (glm::vec2 q : polygon->points()) outline.push_back(q);
        for (auto* box : o->GetComponents<engine::BoxCollider>()) {
            // A box stores no corners, so they are worked out from centre and half size: size (1,
            // 1) around (0, 0) gives corners at plus and minus 0.5, which the scale of this test
            // takes to 1.5 and 1 from the middle.
            const glm::vec2 h = glm::vec2(box->size()) * 0.5f, c = glm::vec2(box->center());
            for (glm::vec2 k : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)})
                outline.push_back(c + h * k);
        }
        // With no corners at all the loop below would check nothing and pass.
        ASSERT_FALSE(outline.empty()) << name;
        float outlineTop = -1e9f;
        for (glm::vec2 q : outline) {
            const glm::vec3 p = t.TransformPoint({q, 0});
            outlineTop = std::max(outlineTop, p.y);
            // The search runs from each collision corner to its closest mesh vertex and not the
            // other way round, so a mesh may have extra vertices, such as those of a bevel.
            float nearest = 1e9f;
            for (glm::vec2 m : mesh) nearest = std::min(nearest, glm::distance(m, glm::vec2(p)));
            EXPECT_LT(nearest, 0.02f) << name << ": collision corner (" << p.x << ", " << p.y << ") is not drawn";
        }
        // Covers what the corner search leaves open: a mesh with additional vertices standing
        // higher than the collision outline.
        EXPECT_NEAR(meshTop, outlineTop, 0.02f) << name;
        // Removed at once, so the next kind is measured without this level around it.
        w.rt->DestroyImmediate(w.rt->Find("LEVEL"));
    }
}

TEST_F(PropTemplatesTest, TheSpringGivesUnderADroppedRockThrowsItBackAndSettlesCentred) {
    auto placed = Build({Prop(PropName::Spring, {0, 0.25f, 0})});
    ASSERT_EQ(placed.size(), 1u);
    engine::GameObject* pad = Child(placed[0], "Pad");
    ASSERT_NE(pad, nullptr);
    ASSERT_EQ(pad->GetComponents<engine::SpringJoint>().size(), 4u);
    // The springs need time to take up the pad's weight; the rest position measured afterwards is
    // the loaded one, which the final checks compare against.
    w.Run(1.0);
    const glm::vec3 rest = pad->transform().position();
    engine::GameObject* rock = Rock(rest + glm::vec3(0, 3, 0));
    auto* rockBody = rock->GetComponent<engine::Rigidbody>();
    // Extremes are gathered over two seconds, since both the dip and the throw are over long
    // before the end. Starting the upward speed at 0 keeps the rock's fall, a negative velocity,
    // from counting.
    float lowest = rest.y, fastestUp = 0.0f;
    for (int i = 0; i < 120; ++i) {
        w.rt->Frame(1.0 / 60.0);
        lowest = std::min(lowest, pad->transform().position().y);
        fastestUp = std::max(fastestUp, rockBody->velocity().y);
    }
    EXPECT_LT(lowest, rest.y - 0.05f) << "the pad gives";
    EXPECT_GT(fastestUp, 2.0f) << "the rock is thrown back up";
    // The pad can only return to its unloaded rest height once the rock is gone.
    w.rt->Destroy(rock);
    w.Run(3.0);
    EXPECT_NEAR(pad->transform().position().y, rest.y, 0.02f) << "back to rest";
    EXPECT_NEAR(pad->transform().position().x, rest.x, 0.05f) << "kept centred by the crossed springs";
    EXPECT_NEAR(Degrees(pad), 0.0f, 0.01f);
}

TEST_F(PropTemplatesTest, SeesawsTipUnderARockWithinTheirLimits) {
    for (PropName kind : {PropName::BalanceBase, PropName::SmallBalanceBase, PropName::BalanceWithAttatchPoint}) {
        auto placed = Build({Prop(kind, {0, 0.25f, 0})});
        ASSERT_EQ(placed.size(), 1u);
        engine::GameObject* plank = Child(placed[0], "Plank");
        ASSERT_NE(plank, nullptr);
        w.Run(0.5);
        EXPECT_NEAR(Degrees(plank), 0.0f, 0.5f) << "balanced while empty";
        // The rock starts 1.2 to the right of the pin, so the plank should turn clockwise, which
        // Degrees reports as a negative angle.
        Rock(plank->transform().position() + glm::vec3(1.2f, 1.5f, 0));
        w.Run(2.0);
        EXPECT_LT(Degrees(plank), -10.0f) << engine::EnumName(kind) << " tips to the rock's side";
        EXPECT_GT(Degrees(plank), -27.0f) << engine::EnumName(kind) << " within its hinge limit";
        // A plank that slid off its pin could still show a fitting angle, so its centre is checked
        // as well.
        EXPECT_NEAR(plank->transform().position().x, 0.0f, 0.05f) << "turning about its pin";
    }
}

TEST_F(PropTemplatesTest, ACentreHingeTurnsUnderARockADoubleHingeHoldsIt) {
    auto placed = Build({Prop(PropName::NonSliceableCentreHinge, {-4, 4, 0}),
                         Prop(PropName::NonSliceableDoubleHinge, {4, 4, 0})});
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed[0]->GetComponents<engine::HingeJoint>().size(), 1u);
    EXPECT_EQ(placed[1]->GetComponents<engine::HingeJoint>().size(), 2u);
    w.Run(0.5);
    // Each rock starts 1 to the right of its prop's centre and 1.5 above it. The load is the same
    // for both, which leaves the number of hinges to explain the different outcome.
    Rock({-3, 5.5f, 0});
    Rock({5, 5.5f, 0});
    auto* centre = placed[0]->GetComponent<engine::HingeJoint>();
    float turned = 0.0f;
    for (int i = 0; i < 90; ++i) {
        w.rt->Frame(1.0 / 60.0);
        // Keeps the deepest clockwise turn, because the prop may swing back after the rock has
        // slid off.
        turned = std::min(turned, centre->angle());
    }
    EXPECT_LT(turned, -30.0f) << "tipped by the rock";
    EXPECT_NEAR(glm::distance(placed[0]->transform().position(), glm::vec3(-4, 4, 0)), 0.0f, 0.02f);
    EXPECT_NEAR(Degrees(placed[1]), 0.0f, 1.0f) << "held at both ends";
    EXPECT_NEAR(glm::distance(placed[1]->transform().position(), glm::vec3(4, 4, 0)), 0.0f, 0.03f);
}

TEST_F(PropTemplatesTest, ALineDrawnThroughTheBalloonsAttachPointIsLifted) {
    auto* spawnerObject = w.rt->CreateObject("NodeSpawner");
    // Kept inactive until its node template is set and the balloon is built: a spawner that had
    // its first frame earlier would look for attach points before this one existed.
    spawnerObject->SetActive(false);
    auto* spawner = spawnerObject->AddComponent<NodeSpawner>();
    spawner->m_Node = engine::Assets::LoadTemplate("ChainNode");
    auto placed = Build({Prop(PropName::BalloonWithAttatchPoint, {0, 6, 0})});
    ASSERT_EQ(placed.size(), 1u);
    spawnerObject->SetActive(true);
    w.rt->Frame(1.0 / 60.0);  // the spawner finds the attach points on its first frame
    engine::GameObject* point = Child(placed[0], "AttachPoint");
    ASSERT_NE(point, nullptr);
    const glm::vec3 p = point->transform().position();

    auto* path = w.rt->CreateObject("Path")->AddComponent<engine::Spline>();
    std::vector<engine::SplinePoint> sp(3);
    // The middle point lies exactly on the attach point, with the ends 3 units to each side. A
    // B-spline need not pass through its control points, but these share one horizontal line, so
    // the curve cannot leave it.
    sp[0].position = p + glm::vec3(-3, 0, 0);
    sp[1].position = p;
    sp[2].position = p + glm::vec3(3, 0, 0);
    path->SetType(engine::Spline::Type::BSpline);
    path->SetPoints(sp);
    path->Rebuild();
    engine::GameObject* chain = spawner->Spawn(*path);
    ASSERT_NE(chain, nullptr);
    auto* balloon = placed[0]->GetComponent<Balloon>();
    auto* rb = placed[0]->GetComponent<engine::Rigidbody>();
    const float startY = placed[0]->transform().position().y;
    w.Run(2.0);
    EXPECT_FALSE(rb->isKinematic()) << "told to rise when the chain went live";
    EXPECT_GT(balloon->m_CurrentForce, 300.0f);
    EXPECT_GT(placed[0]->transform().position().y, startY + 2.0f) << "the balloon rises";
    // The mean height of the nodes stands for the whole line, since its loose ends hang down while
    // the middle is pulled up. A chain that was not tied on would fall, and its mean would end
    // below the drawn height. A chain without nodes gives 0/0, which is not a number and fails the
    // comparison.
    float chainY = 0;
    for (auto* node : chain->transform().children()) chainY += node->position().y;
    chainY /= static_cast<float>(chain->transform().childCount());
    EXPECT_GT(chainY, p.y + 0.5f) << "and takes the line with it";
    EXPECT_EQ(Complaints(), std::vector<std::string>{});
}

TEST(PropTemplatesGameTest, TheGameRunsALevelOfEveryNewPropWithAnEmptyLog) {
    TempDir dir;
    nlohmann::json props = nlohmann::json::array();
    props.push_back({{"PropName", "StaticPlatform1"}, {"Position", {0, -0.5, 0}}, {"Scale", {14, 0.5, 1}}});
    // Lays the props out in rows of three: x runs -5, -1.5, 2, and the next value, 5.5, is past
    // the limit and starts a new row 4 higher. Nine kinds fill the rows at y 1.5, 5.5 and 9.5, all
    // below the head at 18.
    float x = -5.0f;
    float y = 1.5f;
    for (PropName kind : kNewProps) {
        props.push_back({{"PropName", std::string(engine::EnumName(kind))}, {"Position", {x, y, 0}}, {"Scale", {1, 1, 1}}});
        x += 3.5f;
        if (x > 5.0f) {
            x = -5.0f;
            y += 4.0f;
        }
    }
    nlohmann::json level = {
        {"headTransformConfig", {{"position", {-5.5, 18, 0}}, {"rotation", {0, 0, 0}}}},
        {"bodyTransformConfig", {{"position", {5.5, 0.25, 0}}, {"rotation", {0, 0, 0}}}},
        {"propConfigV2s", props},
    };
    const auto file = dir.Write("level.json", level.dump(2));
    const GameRun run = RunGame({"--headless", "--data-dir", (dir / "data").string(), "--level-file", file.string(),
                                 "--seconds", "3", "--summary", "-"},
                                (dir / "err.txt").string());
    // Checked first, because a run that failed may have left no summary to read.
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto summary = run.Summary();
    EXPECT_EQ(summary["log"], nlohmann::json::array()) << summary["log"].dump(2);
    // Nine new props, the floor, the head and the body make the twelve objects.
    EXPECT_GE(summary["objects"].size(), 12u);
}

// A goal zone placed as a level prop under a body picks up that body's head,
// and only that one: each head drops from the first step (no waiting for
// play) straight through a zone hung in the air, well away from either
// body's own zone at its feet.
TEST(PropTemplatesGameTest, AGoalZoneUnderABodyPicksUpOnlyThatBodysHead) {
    // Only the owner of the second zone differs. Owned by head 2, it catches the second head and
    // both pickups win the level. Owned by head 1, it lets the second head fall through, so there
    // is one pickup and no result.
    struct Case {
        const char* secondZoneUnder;
        const char* result;
        int pickups;
    } cases[] = {{"ParentHead2", "won", 2}, {"ParentHead1", "none", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.secondZoneUnder);
        TempDir dir;
        // The name of the owner key is passed in, so one helper writes zones for either head. Each
        // zone hangs at y 3, half-way down the fall from y 6.
        auto zone = [](double x, const char* parent) {
            return nlohmann::json{{"PropName", "GoalCollider"}, {"Position", {x, 3, 0}}, {"Scale", {1.2, 1.2, 1}},
                                  {parent, true}};
        };
        nlohmann::json props = nlohmann::json::array();
        props.push_back({{"PropName", "StaticPlatform1"}, {"Position", {0, -0.25, 0}}, {"Scale", {13, 0.5, 1}}});
        props.push_back(zone(-1.5, "ParentHead1"));
        props.push_back(zone(1.5, c.secondZoneUnder));
        // Each head shares its x with one zone, at -1.5 or 1.5, while the bodies stand 4 units
        // further out. A head that misses its pickup therefore cannot come down in a body's own
        // zone.
        const nlohmann::json level = {
            {"headTransformConfig", {{"position", {-1.5, 6, 0}}, {"rotation", {0, 0, 0}}}},
            {"bodyTransformConfig", {{"position", {-5.5, 0, 0}}, {"rotation", {0, 0, 0}}}},
            {"hasSecondHeadBody", true},
            {"headBodyName2", "JellyMan"},
            {"headTransformConfig2", {{"position", {1.5, 6, 0}}, {"rotation", {0, 0, 0}}}},
            {"bodyTransformConfig2", {{"position", {5.5, 0, 0}}, {"rotation", {0, 0, 0}}}},
            {"kinematicHeadTillStart", false},
            {"propConfigV2s", props},
        };
        const auto file = dir.Write("level.json", level.dump(2));
        const GameRun run = RunGame({"--headless", "--data-dir", (dir / "data").string(), "--level-file",
                                     file.string(), "--seconds", "5", "--summary", "-"},
                                    (dir / "err.txt").string());
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const auto summary = run.Summary();
        int pickups = 0;
        // The comparison adds 1 for each matching event, so other events in the summary do not
        // matter.
        for (const auto& e : summary["events"]) pickups += e["name"] == "OnTargetReachedGoal";
        EXPECT_EQ(pickups, c.pickups);
        EXPECT_EQ(summary["result"], c.result);
        EXPECT_EQ(summary["log"], nlohmann::json::array()) << summary["log"].dump(2);
    }
}
