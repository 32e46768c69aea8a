#include <gtest/gtest.h>

#include "GameWorld.h"
#include "engine/core/Assets.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/spline/Spline.h"
#include "framework/EventDelegateManager.h"
#include "framework/EventManager.h"
#include "ropes/NodeSpawner.h"

namespace {
struct NodeSpawnerTest : ::testing::Test {
    GameWorld w;
    NodeSpawner* spawner = nullptr;
    engine::Spline* path = nullptr;
    void SetUp() override {
        w.rt->CreateObject("EventManager")->AddComponent<Velmo::Tech::EventManager>();
        w.rt->CreateObject("EventDelegateManager")->AddComponent<EventDelegateManager>();
        auto* go = w.rt->CreateObject("NodeSpawner");
        go->SetActive(false);
        spawner = go->AddComponent<NodeSpawner>();
        spawner->m_Node = engine::Assets::LoadTemplate("ChainNode");
        go->SetActive(true);
        path = w.rt->CreateObject("Path")->AddComponent<engine::Spline>();
        w.rt->Frame(0.02);
    }
    engine::GameObject* Draw(std::vector<glm::vec3> points) {
        std::vector<engine::SplinePoint> sp;
        for (auto p : points) {
            engine::SplinePoint x;
            x.position = p;
            sp.push_back(x);
        }
        path->SetType(engine::Spline::Type::BSpline);
        path->SetPoints(sp);
        path->Rebuild();
        return spawner->Spawn(*path);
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
