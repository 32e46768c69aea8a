#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "GameWorld.h"
#include "TempDir.h"
#include "engine/core/Assets.h"
#include "engine/core/DataError.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Template.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/spline/Spline.h"
#include "engine/spline/TubeGenerator.h"
#include "framework/EventDelegateManager.h"
#include "framework/EventManager.h"
#include "props/AttatchPoint.h"
#include "props/Balloon.h"
#include "props/SoftBodyPlayer.h"
#include "ropes/NodeSpawner.h"

namespace {

// Ends a stroke the way the drawing board does: from inside a frame, in the
// finger-up handling before the frame's timed routines run.
struct StrokeEnder : engine::Component {
    NodeSpawner* spawner = nullptr;
    engine::Spline* path = nullptr;
    bool armed = false;
    engine::GameObject* chain = nullptr;
    void Update() override {
        if (!armed) return;
        armed = false;
        chain = spawner->Spawn(*path);
    }
};

std::vector<engine::GameObject*> Nodes(engine::GameObject* chain) {
    std::vector<engine::GameObject*> out;
    for (engine::Transform* t : chain->transform().children()) out.push_back(&t->gameObject());
    return out;
}

// The hinge joints a node carries beyond its own link along the chain.
std::vector<engine::HingeJoint*> Hinges(engine::GameObject* node) { return node->GetComponents<engine::HingeJoint>(); }

bool HingedTo(engine::GameObject* node, engine::Rigidbody* body) {
    for (auto* h : Hinges(node))
        if (h->connectedBody() == body) return true;
    return false;
}

// Points along an arc of a circle, from angle 0 to `sweep` radians.
std::vector<glm::vec3> Arc(glm::vec3 centre, float radius, float sweep, int count) {
    std::vector<glm::vec3> out;
    for (int i = 0; i < count; ++i) {
        const float a = sweep * static_cast<float>(i) / static_cast<float>(count - 1);
        out.push_back(centre + radius * glm::vec3(std::cos(a), std::sin(a), 0.0f));
    }
    return out;
}

struct NodeSpawnerTest : ::testing::Test {
    GameWorld w;
    NodeSpawner* spawner = nullptr;
    engine::Spline* path = nullptr;
    StrokeEnder* ender = nullptr;
    bool begun = false;
    static constexpr double kFrame = 0.02;  // one physics step a frame

    void SetUp() override {
        w.rt->CreateObject("EventManager")->AddComponent<Velmo::Tech::EventManager>();
        w.rt->CreateObject("EventDelegateManager")->AddComponent<EventDelegateManager>();
        auto* go = w.rt->CreateObject("NodeSpawner");
        go->SetActive(false);
        spawner = go->AddComponent<NodeSpawner>();
        spawner->m_Node = engine::Assets::LoadTemplate("ChainNode");
        go->SetActive(true);
        path = w.rt->CreateObject("Path")->AddComponent<engine::Spline>();
        ender = w.rt->CreateObject("Board")->AddComponent<StrokeEnder>();
        ender->spawner = spawner;
        ender->path = path;
    }
    // The spawner's first frame, where it collects the scene's attach points.
    void Begin() {
        if (begun) return;
        begun = true;
        w.rt->Frame(kFrame);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) w.rt->Frame(kFrame);
    }
    // Draws a stroke through `points` and ends it in the next frame; returns its chain.
    engine::GameObject* Draw(std::vector<glm::vec3> points) {
        Begin();
        std::vector<engine::SplinePoint> sp;
        for (auto p : points) {
            engine::SplinePoint x;
            x.position = p;
            sp.push_back(x);
        }
        path->SetType(engine::Spline::Type::BSpline);
        path->SetPoints(sp);
        path->Rebuild();
        ender->armed = true;
        w.rt->Frame(kFrame);
        return ender->chain;
    }
    // A horizontal stroke of `length` starting at `start`.
    engine::GameObject* DrawStraight(glm::vec3 start, float length) {
        return Draw({start, start + glm::vec3(length / 2, 0, 0), start + glm::vec3(length, 0, 0)});
    }
    // A kinematic anchor carrying an attach point.
    AttatchPoint* MakeAnchor(glm::vec3 at) {
        auto* go = w.rt->CreateObject("Anchor");
        go->SetTag("AttatchPoint");
        go->transform().SetPosition(at);
        auto* rb = go->AddComponent<engine::Rigidbody>();
        rb->SetKinematic(true);
        auto* point = go->AddComponent<AttatchPoint>();
        point->RB = rb;
        return point;
    }
    // A kinematic balloon whose attach point hangs one unit under it.
    Balloon* MakeBalloon(glm::vec3 attachAt) {
        auto* go = w.rt->CreateObject("Balloon");
        go->transform().SetPosition(attachAt + glm::vec3(0, 1, 0));
        auto* rb = go->AddComponent<engine::Rigidbody>();
        rb->SetMass(1.0f);
        rb->SetKinematic(true);
        auto* balloon = go->AddComponent<Balloon>();
        auto* point = w.rt->CreateObject("AttachPoint", &go->transform());
        point->SetTag("AttatchPoint");
        point->transform().SetPosition(attachAt);
        point->AddComponent<AttatchPoint>();
        return balloon;
    }
};

}  // namespace

TEST_F(NodeSpawnerTest, AChainLaidOnAFloorRestsOnIt) {
    auto* floor = w.rt->CreateObject("Floor");
    floor->transform().SetPosition({0, 0, 0});
    floor->AddComponent<engine::BoxCollider>()->SetSize({20, 1, 1});
    auto* chain = Draw({{-4, 1.2f, 0}, {0, 1.2f, 0}, {4, 1.2f, 0}});
    // Nodes every unit along the 8-unit line; the walk may or may not place one at its very end.
    EXPECT_GE(chain->transform().childCount(), 8u);
    EXPECT_LE(chain->transform().childCount(), 9u);
    w.Run(2.0, 0.02f);
    for (auto* node : chain->transform().children()) {
        EXPECT_GT(node->position().y, 0.5f) << "fell through the floor";
        EXPECT_EQ(node->gameObject().layer(), 25);
    }
}

// The walk lays nodes a spawn distance apart from the start of the stroke and
// stops at the first node past 95 % of it, or where a step reaches its end.
TEST_F(NodeSpawnerTest, TheWalkLaysNodesAlongTheStrokeAndStopsAtItsEnd) {
    struct Case {
        const char* name;
        float length;
        float spacing;
        size_t nodes;
        float lastAlong;  // distance of the last node from the start
    };
    const Case cases[] = {
        // 7 of 7.5 is 93 %: the next step reaches the end and places nothing there.
        {"stepReachingTheEndPlacesNoNode", 7.5f, 1.0f, 8, 7.0f},
        // 7 of 7.2 is 97 %: the walk stops there.
        {"nodePast95PercentIsTheLast", 7.2f, 1.0f, 8, 7.0f},
        // Steps at 94 % then 96 %: the 96 % node ends the chain with 2 spacings of path left over.
        {"stopsAt96PercentWithPathLeft", 5.0f, 0.1f, 49, 4.8f},
        {"halfUnitSpacing", 3.3f, 0.5f, 7, 3.0f},
        // No longer than one spacing: no second node, so no chain at all.
        {"shorterThanOneSpacing", 0.6f, 1.0f, 0, 0.0f},
        {"exactlyOneSpacing", 1.0f, 1.0f, 0, 0.0f},
        {"justOverOneSpacing", 1.05f, 1.0f, 2, 1.0f},
    };
    float y = 2.0f;
    std::vector<std::vector<engine::GameObject*>> chains;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        spawner->m_SpawnDistance = c.spacing;
        const glm::vec3 start(-3.0f, y += 3.0f, 0.0f);
        engine::GameObject* chain = DrawStraight(start, c.length);
        if (c.nodes == 0) {
            EXPECT_EQ(chain, nullptr) << "a single node would hang on nothing";
            chains.emplace_back();
            continue;
        }
        ASSERT_NE(chain, nullptr);
        auto nodes = Nodes(chain);
        ASSERT_EQ(nodes.size(), c.nodes);
        EXPECT_NEAR(glm::distance(nodes.front()->transform().position(), start), 0.0f, 1e-3f);
        EXPECT_NEAR(glm::distance(nodes.back()->transform().position(), start), c.lastAlong, 1e-3f);
        for (size_t i = 1; i < nodes.size(); ++i) {
            const glm::vec3 a = nodes[i - 1]->transform().position(), b = nodes[i]->transform().position();
            EXPECT_NEAR(glm::distance(a, b), c.spacing, 1e-3f) << "between nodes " << i - 1 << " and " << i;
            EXPECT_NEAR(b.y, start.y, 1e-3f);
        }
        chains.push_back(nodes);
    }
    // Live, each node is linked to the next along the chain and to nothing
    // else, however close the nodes stand.
    Frames(1);
    for (size_t c = 0; c < chains.size(); ++c) {
        SCOPED_TRACE(cases[c].name);
        const auto& nodes = chains[c];
        for (size_t i = 0; i + 1 < nodes.size(); ++i) {
            auto hinges = Hinges(nodes[i]);
            ASSERT_EQ(hinges.size(), 1u) << "node " << i;
            EXPECT_EQ(hinges[0]->connectedBody(), nodes[i + 1]->GetComponent<engine::Rigidbody>()) << "node " << i;
        }
    }
}

// The walk steps m_SpawnDistance at a time: a step of 0 or less would never
// reach the end of the path, so such a value is refused where it is read.
TEST_F(NodeSpawnerTest, ASpawnDistanceOfZeroOrLessInDataIsADataErrorNamingTheFileAndTheField) {
    TempDir dir;
    engine::Assets::SetRoot(dir.path());
    engine::Assets::ClearCache();
    struct Case {
        const char* name;
        const char* distance;
        bool refused;
    };
    const Case cases[] = {
        {"zero", "0", true}, {"negative", "-1", true}, {"tiny negative", "-0.001", true}, {"half", "0.5", false}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string spawner = std::string(R"({"name": "Spawner", "components": [{"type": "NodeSpawner", "m_SpawnDistance": )") +
                                    c.distance + "}]}";
        const std::string stem = "spawner" + std::to_string(++n);
        dir.Write("templates/" + stem + ".json", spawner);
        dir.Write("scenes/" + stem + ".json", R"({"objects": [)" + spawner + "]}");
        struct From {
            const char* what;
            std::string file;
            std::function<engine::GameObject*()> load;
        } froms[] = {
            {"template", "assets/templates/" + stem + ".json",
             [&] { return engine::Assets::LoadTemplate(stem)->Instantiate(*w.rt); }},
            {"scene", "assets/scenes/" + stem + ".json",
             [&] { return engine::SceneLoader::Build(*w.rt, "scenes/" + stem + ".json").front(); }},
        };
        for (const From& from : froms) {
            SCOPED_TRACE(from.what);
            if (!c.refused) {
                engine::GameObject* o = from.load();
                ASSERT_NE(o, nullptr);
                EXPECT_FLOAT_EQ(o->GetComponent<NodeSpawner>()->m_SpawnDistance, 0.5f);
                continue;
            }
            try {
                from.load();
                ADD_FAILURE() << "loaded";
            } catch (const engine::DataError& e) {
                EXPECT_EQ(e.file(), from.file);
                EXPECT_NE(e.field().find("NodeSpawner.m_SpawnDistance"), std::string::npos) << e.field();
                EXPECT_NE(std::string(e.what()).find(NodeSpawner::SPAWN_DISTANCE_RULE), std::string::npos)
                    << e.what();
            }
        }
    }
}

TEST_F(NodeSpawnerTest, ASpawnDistanceOfZeroOrLessSetInCodeStopsTheStrokeWithADataError) {
    Begin();
    const std::vector<engine::SplinePoint> straight = [] {
        std::vector<engine::SplinePoint> sp(3);
        for (int i = 0; i < 3; ++i) sp[static_cast<size_t>(i)].position = {static_cast<float>(i), 4.0f, 0.0f};
        return sp;
    }();
    path->SetType(engine::Spline::Type::BSpline);
    path->SetPoints(straight);
    path->Rebuild();
    for (float distance : {0.0f, -2.0f}) {
        SCOPED_TRACE(distance);
        spawner->m_SpawnDistance = distance;
        try {
            spawner->Spawn(*path);
            ADD_FAILURE() << "a chain was built";
        } catch (const engine::DataError& e) {
            EXPECT_EQ(e.field(), "m_SpawnDistance");
            EXPECT_NE(e.file().find("NodeSpawner"), std::string::npos) << e.file();
        }
        EXPECT_EQ(w.rt->Find("SoftBody"), nullptr) << "nothing is built";
    }
    spawner->m_SpawnDistance = 1.0f;
    engine::GameObject* chain = spawner->Spawn(*path);
    ASSERT_NE(chain, nullptr);
    const auto nodes = Nodes(chain);
    ASSERT_GE(nodes.size(), 2u) << "a good distance builds as before";
    EXPECT_NEAR(glm::distance(nodes[0]->transform().position(), nodes[1]->transform().position()), 1.0f, 1e-3f);
}

// A stroke whose end comes back to within one node spacing of its start
// closes into a ring, however far short of the end the walk left its last
// node: the gap gets nodes of its own, so no link of the ring is longer than
// a spacing. Any other stroke keeps an open end without a hinge, and no node
// of either is left hinged to the world.
TEST_F(NodeSpawnerTest, AStrokeBackToItsStartClosesIntoARing) {
    struct Case {
        const char* name;
        std::vector<glm::vec3> points;
        bool ring;
    };
    const float pi = 3.14159265f;
    // A circle of radius r that stops `gap` short of its start (measured
    // along the circle), drawn as 48 points.
    auto circle = [&](glm::vec3 centre, float r, float gap) { return Arc(centre, r, 2 * pi - gap / r, 48); };
    const Case cases[] = {
        {"circleBackToItsStart", Arc({0, 10, 0}, 2.5f, 2 * pi - 0.15f, 24), true},
        // Drawn exactly round: ends on its start, with the walk's last node
        // about one spacing short of it.
        {"circleExactlyRound", circle({0, 20, 0}, 1.9f, 0.0f), true},
        {"circleEndingHalfASpacingShort", circle({0, 30, 0}, 1.8f, 0.5f), true},
        {"circleEndingJustInsideASpacing", circle({0, 40, 0}, 2.2f, 0.95f), true},
        {"horseshoe", Arc({0, 50, 0}, 2.5f, 2 * pi - 1.2f, 24), false},
        {"circleEndingPastASpacing", circle({0, 60, 0}, 2.0f, 1.4f), false},
        {"straightLine", {{-3, 70, 0}, {0, 70, 0}, {3, 70, 0}}, false},
    };
    std::vector<engine::GameObject*> chains;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::GameObject* chain = Draw(c.points);
        ASSERT_NE(chain, nullptr);
        chains.push_back(chain);
        auto nodes = Nodes(chain);
        ASSERT_GT(nodes.size(), 2u);
        engine::GameObject* first = nodes.front();
        engine::GameObject* last = nodes.back();
        for (size_t i = 0; i + 1 < nodes.size(); ++i) {
            const float link = glm::distance(nodes[i]->transform().position(), nodes[i + 1]->transform().position());
            EXPECT_LE(link, spawner->m_SpawnDistance + 0.01f) << "between nodes " << i << " and " << i + 1;
            EXPECT_GT(link, 0.3f) << "between nodes " << i << " and " << i + 1;
        }
        const float gap = glm::distance(first->transform().position(), last->transform().position());
        if (c.ring) {
            EXPECT_LE(gap, spawner->m_SpawnDistance + 0.01f) << "the closing link is longer than a spacing";
            ASSERT_EQ(Hinges(last).size(), 1u);
            EXPECT_EQ(Hinges(last)[0]->connectedBody(), first->GetComponent<engine::Rigidbody>());
        } else {
            EXPECT_GE(gap, 1.0f);
            EXPECT_TRUE(Hinges(last).empty()) << "the free end keeps a hinge";
        }
        for (size_t i = 0; i + 1 < nodes.size(); ++i) {
            auto hinges = Hinges(nodes[i]);
            ASSERT_EQ(hinges.size(), 1u) << "node " << i;
            EXPECT_NE(hinges[0]->connectedBody(), nullptr) << "node " << i << " is held to the world";
        }
    }
    // Live and falling: every ring's ends stay joined and the whole ring
    // falls, drawn closed: its tube goes round past its first two nodes again,
    // whole all the way round.
    w.Run(1.0, 0.02f);
    for (size_t c = 0; c < chains.size(); ++c) {
        SCOPED_TRACE(cases[c].name);
        auto nodes = Nodes(chains[c]);
        const float drawnY = cases[c].points.front().y;
        for (auto* node : nodes) EXPECT_LT(node->transform().position().y, drawnY - 1.0f) << "a node did not fall";
        const auto* spline = chains[c]->GetComponent<engine::Spline>();
        ASSERT_NE(spline, nullptr);
        const size_t wraps = cases[c].ring ? 2 : 0;
        ASSERT_EQ(spline->pointCount(), static_cast<int>(nodes.size() + wraps));
        for (size_t i = 0; i < nodes.size() + wraps; ++i)
            EXPECT_NEAR(glm::distance(spline->GetPoint(static_cast<int>(i), engine::Spline::Space::World).position,
                                      nodes[i % nodes.size()]->transform().position()),
                        0.0f, 1e-4f)
                << "spline point " << i;
        if (cases[c].ring) {
            EXPECT_TRUE(Hinges(nodes.back())[0]->isJoined());
        }
        // A ring has no tips to thin; an open stroke thins at both.
        const auto* tube = chains[c]->GetComponent<engine::TubeGenerator>();
        ASSERT_NE(tube, nullptr);
        EXPECT_EQ(tube->taper, cases[c].ring ? 0.0f : NodeSpawner::INK_TAPER);
    }
}

// A stroke too short for a second node makes no chain (a lone node could
// only hang on nothing), and takes no layer.
TEST_F(NodeSpawnerTest, AStrokeTooShortForTwoNodesMakesNoChain) {
    struct Case {
        const char* name;
        std::vector<glm::vec3> points;
    } cases[] = {
        {"dot", {{0, 40, 0}, {0, 40, 0}, {0, 40.3f, 0}}},
        {"shortDash", {{0, 40, 0}, {0.2f, 40, 0}, {0.4f, 40, 0}}},
        {"smallHook", {{0, 40, 0}, {0.5f, 40.3f, 0}, {0.3f, 40.6f, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Draw(c.points), nullptr);
    }
    Frames(2);
    for (auto* root : w.rt->roots()) EXPECT_NE(root->name(), "SoftBody");
    EXPECT_TRUE(spawner->nodeBodies().empty());
    EXPECT_EQ(spawner->currentLayer, NodeSpawner::FIRST_CHAIN_LAYER);
}

// A node that passes within one unit of an attach point is hinged to the
// point's body when the chain goes live, and stays held there; attach points
// made after the spawner's first frame are not seen.
TEST_F(NodeSpawnerTest, ANodeNearAnAttachPointIsHingedToIt) {
    struct Case {
        const char* name;
        glm::vec3 anchorFromStart;  // where the attach point is, from the stroke's start
        bool madeLate;
        int hingedNode;  // -1: none
    };
    const Case cases[] = {
        {"startNearAnchor", {-0.6f, 0, 0}, false, 0},
        {"middleNearAnchor", {3.0f, 0.7f, 0}, false, 3},
        {"endNearAnchor", {6.0f, -0.9f, 0}, false, 6},
        {"anchorOneUnitAndMoreAway", {-1.05f, 0, 0}, false, -1},
        {"anchorMadeAfterTheSpawnerStarted", {-0.6f, 0, 0}, true, -1},
    };
    auto startOf = [](size_t i) { return glm::vec3(20.0f * static_cast<float>(i), 5.0f, 0.0f); };
    std::vector<AttatchPoint*> anchors;
    for (size_t i = 0; i < std::size(cases); ++i)
        anchors.push_back(cases[i].madeLate ? nullptr : MakeAnchor(startOf(i) + cases[i].anchorFromStart));
    Begin();
    for (size_t i = 0; i < std::size(cases); ++i)
        if (cases[i].madeLate) anchors[i] = MakeAnchor(startOf(i) + cases[i].anchorFromStart);

    std::vector<std::vector<engine::GameObject*>> chains;
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        chains.push_back(Nodes(DrawStraight(startOf(i), 6.5f)));
        ASSERT_EQ(chains.back().size(), 7u);
        // Not before the chain goes live.
        for (auto* node : chains.back()) EXPECT_FALSE(HingedTo(node, anchors[i]->RB.get()));
    }
    Frames(1);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        for (size_t n = 0; n < chains[i].size(); ++n)
            EXPECT_EQ(HingedTo(chains[i][n], anchors[i]->RB.get()), static_cast<int>(n) == cases[i].hingedNode)
                << "node " << n;
    }
    w.Run(2.0, 0.02f);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        const auto& nodes = chains[i];
        for (size_t n = 0; n < nodes.size(); ++n) {
            const glm::vec3 drawnAt = startOf(i) + glm::vec3(static_cast<float>(n), 0, 0);
            const float moved = glm::distance(nodes[n]->transform().position(), drawnAt);
            if (static_cast<int>(n) == cases[i].hingedNode) {
                EXPECT_LT(moved, 0.1f) << "the hinged node was not held";
            } else if (cases[i].hingedNode < 0) {
                EXPECT_GT(moved, 3.0f) << "node " << n << " did not fall";
            }
        }
    }
}

// A stroke through the attach point of a balloon is tied to the balloon's own
// body, and the balloon starts to lift when the chain goes live.
TEST_F(NodeSpawnerTest, AStrokeThroughABalloonsAttachPointTiesToTheBalloonAndLiftsIt) {
    const glm::vec3 start(0, 5, 0);
    Balloon* balloon = MakeBalloon(start + glm::vec3(3.0f, 0.5f, 0));
    auto* balloonBody = balloon->gameObject().GetComponent<engine::Rigidbody>();
    const float balloonY = balloon->transform().position().y;
    auto nodes = Nodes(DrawStraight(start, 6.5f));
    ASSERT_EQ(nodes.size(), 7u);
    EXPECT_TRUE(balloonBody->isKinematic());
    EXPECT_EQ(spawner->balloonCount(), 0u);

    Frames(1);
    for (size_t n = 0; n < nodes.size(); ++n) EXPECT_EQ(HingedTo(nodes[n], balloonBody), n == 3) << "node " << n;
    EXPECT_FALSE(balloonBody->isKinematic()) << "the balloon was not set lifting";
    EXPECT_EQ(spawner->balloonCount(), 1u);

    w.Run(1.0, 0.02f);
    EXPECT_GT(balloon->transform().position().y, balloonY + 1.0f);
    EXPECT_GT(nodes[3]->transform().position().y, start.y + 1.0f) << "the chain was not carried up";
}

// Where the stroke comes back within half a unit of an earlier part of
// itself, the later node is hinged to the earlier part it crosses.
TEST_F(NodeSpawnerTest, AStrokeCrossingItselfIsHingedAtTheCrossing) {
    struct Case {
        const char* name;
        std::vector<glm::vec3> points;
        bool crosses;
    };
    const Case cases[] = {
        // Right along y = 5, up, back left and down through the first leg at x = 2.
        {"loopThroughItsFirstLeg", {{-2, 5, 0}, {4, 5, 0}, {4, 8, 0}, {2, 8, 0}, {2, 2, 0}}, true},
        {"zigzagThatNeverComesBack", {{20, 5, 0}, {24, 8, 0}, {28, 5, 0}, {32, 8, 0}}, false},
    };
    std::vector<std::vector<engine::GameObject*>> chains;
    for (const Case& c : cases) chains.push_back(Nodes(Draw(c.points)));
    Frames(1);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        const auto& nodes = chains[i];
        int crossings = 0;
        for (size_t n = 0; n < nodes.size(); ++n) {
            for (engine::HingeJoint* h : Hinges(nodes[n])) {
                engine::Rigidbody* other = h->connectedBody();
                // The link along the chain (and the ring) aside.
                if (n + 1 < nodes.size() && other == nodes[n + 1]->GetComponent<engine::Rigidbody>()) continue;
                ++crossings;
                ASSERT_NE(other, nullptr) << "node " << n << " hinged to the world";
                EXPECT_LT(glm::distance(other->gameObject().transform().position(), nodes[n]->transform().position()),
                          1.0f)
                    << "node " << n << " is hinged to a node away from the crossing";
                EXPECT_EQ(other->gameObject().parent(), nodes[n]->parent()) << "hinged outside its chain";
            }
        }
        if (cases[i].crosses)
            EXPECT_GE(crossings, 1);
        else
            EXPECT_EQ(crossings, 0);
    }
}

// The first chain of a scene is on layer 25, the second on 26, every later one on 27.
TEST_F(NodeSpawnerTest, SuccessiveChainsTakeLayers25Then26Then27) {
    const int expected[] = {25, 26, 27, 27, 27};
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        auto nodes = Nodes(DrawStraight({-3.0f, 5.0f + 3.0f * static_cast<float>(i), 0}, 4.5f));
        ASSERT_FALSE(nodes.empty());
        for (auto* node : nodes) EXPECT_EQ(node->layer(), expected[i]);
    }
    EXPECT_EQ(spawner->currentLayer, 27);
}

// The nodes exist as soon as the stroke ends, held still and undrawn; the
// next frame makes them live: dynamic, followed by the spline and drawn as a tube.
TEST_F(NodeSpawnerTest, TheChainGoesLiveOneFrameAfterTheStrokeEnds) {
    spawner->m_SplinePointSize = 0.6f;
    spawner->m_Material = "Chain";
    const glm::vec3 start(-3, 5, 0);
    engine::GameObject* chain = DrawStraight(start, 4.5f);
    ASSERT_NE(chain, nullptr);
    EXPECT_EQ(chain->name(), "SoftBody");
    EXPECT_EQ(chain->parent(), nullptr);
    auto nodes = Nodes(chain);
    ASSERT_EQ(nodes.size(), 5u);
    auto* spline = chain->GetComponent<engine::Spline>();
    ASSERT_NE(spline, nullptr);
    EXPECT_EQ(spline->type(), engine::Spline::Type::BSpline);

    // The frame the stroke ended in.
    EXPECT_EQ(spline->pointCount(), 0);
    EXPECT_EQ(chain->GetComponent<SoftBodyPlayer>(), nullptr);
    EXPECT_EQ(chain->GetComponent<engine::TubeGenerator>(), nullptr);
    for (auto* node : nodes) EXPECT_TRUE(node->GetComponent<engine::Rigidbody>()->isKinematic());
    EXPECT_TRUE(spawner->nodeBodies().empty());

    // The next frame: its physics step still sees the chain held; then it goes live.
    Frames(1);
    ASSERT_EQ(spline->pointCount(), static_cast<int>(nodes.size()));
    for (size_t n = 0; n < nodes.size(); ++n) {
        SCOPED_TRACE(n);
        EXPECT_FALSE(nodes[n]->GetComponent<engine::Rigidbody>()->isKinematic());
        const glm::vec3 drawnAt = start + glm::vec3(static_cast<float>(n), 0, 0);
        EXPECT_NEAR(glm::distance(nodes[n]->transform().position(), drawnAt), 0.0f, 1e-4f) << "moved while held";
        const engine::SplinePoint p = spline->GetPoint(static_cast<int>(n), engine::Spline::Space::World);
        EXPECT_NEAR(glm::distance(p.position, drawnAt), 0.0f, 1e-4f);
        EXPECT_FLOAT_EQ(p.size, 0.6f);
        EXPECT_EQ(p.normal, glm::vec3(0, 0, 1));
    }
    EXPECT_EQ(spawner->nodeBodies().size(), nodes.size());
    ASSERT_NE(chain->GetComponent<SoftBodyPlayer>(), nullptr);
    auto* tube = chain->GetComponent<engine::TubeGenerator>();
    ASSERT_NE(tube, nullptr);
    EXPECT_EQ(tube->cap, engine::TubeGenerator::Cap::Round);
    auto* renderer = chain->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->sharedMaterial(), engine::Materials::Get("Chain"));

    // From then on it falls, and each frame that steps ends with the spline on the nodes where the step left them.
    Frames(10);
    const glm::vec3 before = nodes[0]->transform().position();
    Frames(1);
    EXPECT_LT(before.y, start.y - 0.05f);
    EXPECT_LT(nodes[0]->transform().position().y, before.y) << "the node did not move in the step";
    EXPECT_NEAR(glm::distance(spline->GetPoint(0, engine::Spline::Space::World).position,
                              nodes[0]->transform().position()),
                0.0f, 1e-4f);
}

// The chain is drawn as thick as it collides: every ring of its tube further
// than the ink taper from both tips has the nodes' collision radius, whatever
// the spline point size, and the tips thin to the taper's share of it; the
// shipped node is as thick as the chain has always been drawn, and every node
// keeps that collision radius however thin the tips are drawn. The tube is
// outlined.
TEST_F(NodeSpawnerTest, TheTubeIsAsThickAsTheNodesCollide) {
    float y = 0.0f;
    for (float pointSize : {0.7f, 0.5f, 1.2f}) {
        SCOPED_TRACE(pointSize);
        spawner->m_SplinePointSize = pointSize;
        engine::GameObject* chain = DrawStraight({-3, y += 5.0f, 0}, 4.5f);
        ASSERT_NE(chain, nullptr);
        Frames(1);  // live and drawn
        auto nodes = Nodes(chain);
        for (engine::GameObject* node : nodes) {
            auto* c = node->GetComponent<engine::CircleCollider>();
            ASSERT_NE(c, nullptr);
            EXPECT_FLOAT_EQ(c->radius(), 0.315f) << "the shipped node";
        }
        auto* circle = nodes[0]->GetComponent<engine::CircleCollider>();
        auto* tube = chain->GetComponent<engine::TubeGenerator>();
        ASSERT_NE(tube, nullptr);
        EXPECT_EQ(tube->taper, NodeSpawner::INK_TAPER);
        EXPECT_GT(chain->GetComponent<engine::MeshRenderer>()->outline, 0.0f);
        const auto& positions = tube->mesh()->positions;
        const size_t sides = static_cast<size_t>(tube->sides);
        const size_t rings = (nodes.size() - 1) * static_cast<size_t>(chain->GetComponent<engine::Spline>()->sampleRate()) + 1;
        ASSERT_GE(positions.size(), rings * sides);
        std::vector<glm::vec3> centres(rings, glm::vec3(0.0f));
        std::vector<float> along(rings, 0.0f);
        for (size_t r = 0; r < rings; ++r) {
            for (size_t k = 0; k < sides; ++k) centres[r] += positions[r * sides + k];
            centres[r] /= static_cast<float>(sides);
            if (r > 0) along[r] = along[r - 1] + glm::distance(centres[r], centres[r - 1]);
        }
        const float length = along.back();
        ASSERT_GT(length, 2.0f * NodeSpawner::INK_TAPER_LENGTH) << "too short a chain to be full anywhere";
        const float tip = circle->radius() * (1.0f - NodeSpawner::INK_TAPER);
        for (size_t r = 0; r < rings; ++r) {
            const float fromTip = std::min(along[r], length - along[r]);
            for (size_t k = 0; k < sides; ++k) {
                const float radius = glm::distance(positions[r * sides + k], centres[r]);
                if (fromTip > NodeSpawner::INK_TAPER_LENGTH + 0.05f) {
                    EXPECT_NEAR(radius, circle->radius(), 1e-4f) << "ring " << r << " vertex " << k;
                } else {
                    EXPECT_LE(radius, circle->radius() + 1e-4f) << "ring " << r << " vertex " << k;
                    EXPECT_GE(radius, tip - 1e-4f) << "ring " << r << " vertex " << k;
                }
                if (r == 0 || r + 1 == rings) {
                    EXPECT_NEAR(radius, tip, 1e-4f) << "tip ring " << r;
                }
            }
        }
    }
}

// Play starting makes every node of every chain dynamic again and lifts every
// balloon tied so far, even where something held them since.
TEST_F(NodeSpawnerTest, GameStartFreesEveryNodeAndLiftsEveryTiedBalloon) {
    Balloon* balloon = MakeBalloon({0.0f, 5.5f, 0});
    auto* balloonBody = balloon->gameObject().GetComponent<engine::Rigidbody>();
    auto first = Nodes(DrawStraight({0, 5, 0}, 3.5f));
    auto second = Nodes(DrawStraight({0, 12, 0}, 3.5f));
    Frames(1);
    ASSERT_EQ(spawner->nodeBodies().size(), first.size() + second.size());
    ASSERT_EQ(spawner->balloonCount(), 1u);
    for (auto& rb : spawner->nodeBodies()) rb->SetKinematic(true);
    balloonBody->SetKinematic(true);

    Velmo::Tech::EventManager::TriggerEvent(Velmo::Settings::Events::OnGameStart, std::any{});
    for (auto* node : first) EXPECT_FALSE(node->GetComponent<engine::Rigidbody>()->isKinematic());
    for (auto* node : second) EXPECT_FALSE(node->GetComponent<engine::Rigidbody>()->isKinematic());
    EXPECT_FALSE(balloonBody->isKinematic());
}

namespace {

struct StepsPerFrame {
    const char* name;
    int steps;  // physics steps each frame takes
};

struct ChainTubeTest : NodeSpawnerTest, ::testing::WithParamInterface<StepsPerFrame> {
    // Spline point i is node i where it is now, and the tube is built from that
    // spline: every ring round the curve as it is now, the end rings on the end
    // nodes. Nothing here may need a lazy rebuild to pass.
    void ExpectTubeOnNodes(const std::vector<engine::GameObject*>& nodes, const engine::Spline& spline,
                           const engine::TubeGenerator& tube) {
        const uint64_t builds = spline.buildCount();
        ASSERT_EQ(spline.pointCount(), static_cast<int>(nodes.size()));
        for (size_t n = 0; n < nodes.size(); ++n) {
            SCOPED_TRACE(testing::Message() << "node " << n);
            // Exactly: the distance is the lag.
            EXPECT_EQ(glm::distance(spline.GetPoint(static_cast<int>(n), engine::Spline::Space::World).position,
                                    nodes[n]->transform().position()),
                      0.0f);
        }
        const auto& positions = tube.mesh()->positions;
        const size_t sides = static_cast<size_t>(std::max(3, tube.sides));
        const size_t rings = (nodes.size() - 1) * static_cast<size_t>(spline.sampleRate()) + 1;
        ASSERT_GE(positions.size(), rings * sides);
        auto centre = [&](size_t ring) {
            glm::vec3 sum(0.0f);
            for (size_t k = 0; k < sides; ++k) sum += positions[ring * sides + k];
            return tube.transform().TransformPoint(sum / static_cast<float>(sides));
        };
        for (size_t r = 0; r < rings; ++r) {
            SCOPED_TRACE(testing::Message() << "ring " << r);
            const glm::vec3 onCurve = spline.EvaluatePosition(static_cast<double>(r) / static_cast<double>(rings - 1));
            EXPECT_NEAR(glm::distance(centre(r), onCurve), 0.0f, 1e-4f);
        }
        EXPECT_NEAR(glm::distance(centre(0), nodes.front()->transform().position()), 0.0f, 1e-4f);
        EXPECT_NEAR(glm::distance(centre(rings - 1), nodes.back()->transform().position()), 0.0f, 1e-4f);
        EXPECT_EQ(spline.buildCount(), builds) << "the spline was stale at the end of the frame";
    }
};

}  // namespace

// A chain in free fall ends every frame with its spline and tube on its nodes
// where the frame's last physics step left them, however many steps the frame
// took, for one rebuild a frame; a frame without a step rebuilds nothing.
TEST_P(ChainTubeTest, AtTheEndOfEveryFrameTheTubeIsOnTheNodes) {
    const int steps = GetParam().steps;
    engine::GameObject* chain = DrawStraight({-3, 40, 0}, 6.5f);
    ASSERT_NE(chain, nullptr);
    Frames(1);  // live
    auto nodes = Nodes(chain);
    ASSERT_GE(nodes.size(), 5u);
    auto* spline = chain->GetComponent<engine::Spline>();
    auto* tube = chain->GetComponent<engine::TubeGenerator>();
    ASSERT_NE(spline, nullptr);
    ASSERT_NE(tube, nullptr);

    w.rt->SetMaxFixedStepsPerFrame(steps);
    const double frame = kFrame * steps;
    const float top = nodes[0]->transform().position().y;
    for (int f = 0; f < 10; ++f) {
        SCOPED_TRACE(testing::Message() << "frame " << f);
        const double fixedTime = w.rt->clock().fixedTime;
        const uint64_t builds = spline->buildCount();
        w.rt->Frame(frame);
        ASSERT_NEAR(w.rt->clock().fixedTime - fixedTime, frame, 1e-9) << "the frame did not take " << steps << " steps";
        EXPECT_EQ(spline->buildCount(), builds + 1) << "not one rebuild for the frame";
        ExpectTubeOnNodes(nodes, *spline, *tube);
    }
    EXPECT_LT(nodes[0]->transform().position().y, top - 0.1f * steps) << "the chain did not fall";

    const uint64_t builds = spline->buildCount();
    const double fixedTime = w.rt->clock().fixedTime;
    w.rt->Frame(0.0);
    EXPECT_EQ(w.rt->clock().fixedTime, fixedTime);
    EXPECT_EQ(spline->buildCount(), builds) << "rebuilt in a frame without a step";
    ExpectTubeOnNodes(nodes, *spline, *tube);
}

INSTANTIATE_TEST_SUITE_P(StepsPerFrame, ChainTubeTest,
                         ::testing::Values(StepsPerFrame{"OneStep", 1}, StepsPerFrame{"FiveSteps", 5}),
                         [](const ::testing::TestParamInfo<StepsPerFrame>& info) { return std::string(info.param.name); });
