#include <gtest/gtest.h>

#include <vector>

#include "GameWorld.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/spline/Spline.h"
#include "props/SoftBodyPlayer.h"

namespace {

struct SoftBodyPlayerTest : ::testing::Test {
    GameWorld w;
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) w.rt->Frame(0.02);  // one physics step a frame
    }
    std::vector<engine::SplinePoint> Points(std::vector<glm::vec3> at, float size) {
        std::vector<engine::SplinePoint> out;
        for (auto p : at) {
            engine::SplinePoint x(p, size);
            x.normal = {0, 1, 0};
            out.push_back(x);
        }
        return out;
    }
};

}  // namespace

// With no nodes under it, the player rebuilds the spline every frame the world
// steps and moves none of its points; without a spline it does nothing at all.
TEST_F(SoftBodyPlayerTest, WithNoChildrenItMovesNothing) {
    struct Case {
        const char* name;
        bool withSpline;
    };
    const Case cases[] = {{"withASpline", true}, {"withoutASpline", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* go = w.rt->CreateObject("SoftBody");
        go->transform().SetPosition({1, 2, 0});
        engine::Spline* spline = nullptr;
        const auto points = Points({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}, 0.7f);
        if (c.withSpline) {
            spline = go->AddComponent<engine::Spline>();
            spline->SetPoints(points);
        }
        auto* player = go->AddComponent<SoftBodyPlayer>();
        Step();
        EXPECT_EQ(player->nodeCount(), 0u);
        const uint64_t builds = spline ? spline->buildCount() : 0;
        Step(10);
        if (spline) {
            EXPECT_EQ(spline->buildCount(), builds + 10) << "not rebuilt once a frame with a step";
            ASSERT_EQ(spline->pointCount(), 3);
            for (int i = 0; i < 3; ++i) {
                const engine::SplinePoint p = spline->GetPoint(i);
                EXPECT_EQ(p.position, points[static_cast<size_t>(i)].position);
                EXPECT_EQ(p.normal, points[static_cast<size_t>(i)].normal);
                EXPECT_EQ(p.size, 0.7f);
            }
        }
        EXPECT_TRUE(w.Messages(engine::LogLevel::Error).empty());
        w.rt->DestroyImmediate(go);
    }
}

// On its first frame the player sets its object's children moving under
// physics; from then on every frame that steps ends with spline point i on
// child i where the step left it, facing the viewer, keeping the point's size,
// whatever the space of the spline and the pose of the object. A child added
// later is not followed.
TEST_F(SoftBodyPlayerTest, TheSplineFollowsTheFallingNodesInChildOrder) {
    struct Case {
        const char* name;
        engine::Spline::Space space;
        glm::vec3 position, euler, scale;
    };
    const Case cases[] = {
        {"worldSplineOnAPlainObject", engine::Spline::Space::World, {0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
        {"worldSplineOnAMovedObject", engine::Spline::Space::World, {30, 1, 0}, {0, 0, 20}, {2, 2, 2}},
        {"localSplineOnAMovedObject", engine::Spline::Space::Local, {60, 1, 0}, {0, 0, 20}, {2, 2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* go = w.rt->CreateObject("SoftBody");
        go->transform().SetPosition(c.position);
        go->transform().SetEulerAngles(c.euler);
        go->transform().SetLocalScale(c.scale);
        // Nodes drawn right to left, so child order is not x order.
        const std::vector<glm::vec3> at = {c.position + glm::vec3(2, 5, 0), c.position + glm::vec3(0, 6, 0),
                                           c.position + glm::vec3(-2, 7, 0)};
        std::vector<engine::GameObject*> nodes;
        for (auto p : at) {
            auto* node = w.rt->CreateObject("Node", &go->transform());
            node->transform().SetPosition(p);
            node->AddComponent<engine::Rigidbody>()->SetKinematic(true);
            node->AddComponent<engine::CircleCollider>();
            nodes.push_back(node);
        }
        auto* spline = go->AddComponent<engine::Spline>();
        spline->SetSpace(c.space);
        spline->SetPoints(Points(at, 0.7f), engine::Spline::Space::World);
        std::vector<float> sizes;
        for (int i = 0; i < 3; ++i) sizes.push_back(spline->GetPoint(i, engine::Spline::Space::World).size);
        auto* player = go->AddComponent<SoftBodyPlayer>();

        Step();
        EXPECT_EQ(player->nodeCount(), 3u);
        for (auto* node : nodes) EXPECT_FALSE(node->GetComponent<engine::Rigidbody>()->isKinematic());
        auto* late = w.rt->CreateObject("Late", &go->transform());
        late->transform().SetPosition(c.position + glm::vec3(5, 5, 0));

        for (int step = 0; step < 30; ++step) {
            const uint64_t builds = spline->buildCount();
            Step();
            EXPECT_EQ(spline->buildCount(), builds + 1) << "the curve was not rebuilt after the step";
            ASSERT_EQ(spline->pointCount(), 3) << "a point was added for the late child";
            for (int i = 0; i < 3; ++i) {
                SCOPED_TRACE(testing::Message() << "step " << step << " point " << i);
                const engine::SplinePoint p = spline->GetPoint(i, engine::Spline::Space::World);
                // Set after the physics step, from where the step left the node.
                EXPECT_NEAR(glm::distance(p.position, nodes[static_cast<size_t>(i)]->transform().position()), 0.0f, 1e-3f);
                EXPECT_NEAR(glm::distance(p.normal, glm::vec3(0, 0, 1)), 0.0f, 1e-4f);
                EXPECT_NEAR(p.size, sizes[static_cast<size_t>(i)], 1e-4f);
            }
        }
        EXPECT_LT(nodes[0]->transform().position().y, at[0].y - 1.0f) << "the nodes did not fall";
        w.rt->DestroyImmediate(go);
    }
}
