#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "GameWorld.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "props/VelmoJelly.h"

namespace {

// ---- one simulated point

TEST(JellyVertexTest, OneShakeIsForceThenDampedVelocityThenMove) {
    JellyVertex v(7, {0, 0, 0});
    v.Shake({1, 0, 0}, 20.0f, 0.5f, 0.75f);
    EXPECT_EQ(v.ID, 7);
    EXPECT_FLOAT_EQ(v.Force.x, 0.5f);             // offset 1 x stiffness 0.5
    EXPECT_FLOAT_EQ(v.velocity.x, 0.01875f);      // (0 + 0.5 / 20) x 0.75
    EXPECT_FLOAT_EQ(v.Position.x, 0.01875f);
    v.Shake({1, 0, 0}, 20.0f, 0.5f, 0.75f);
    EXPECT_FLOAT_EQ(v.Force.x, 0.5f * (1.0f - 0.01875f));
    EXPECT_FLOAT_EQ(v.velocity.x, (0.01875f + v.Force.x / 20.0f) * 0.75f);
    EXPECT_FLOAT_EQ(v.Position.x, 0.01875f + v.velocity.x);
}

// A point already at its target, or close enough that force and velocity
// are tiny, snaps onto it exactly; one further off does not.
TEST(JellyVertexTest, APointAtOrNearItsTargetSnapsOntoIt) {
    struct Case {
        const char* name;
        glm::vec3 offset;
        float damping;
        bool snaps;
    };
    const Case cases[] = {
        {"atTarget", {0, 0, 0}, 0.75f, true},
        {"atTargetUndamped", {0, 0, 0}, 1.0f, true},
        {"halfAThousandthOff", {0.0005f, 0, 0}, 0.75f, true},
        {"aHundredthOff", {0.01f, 0, 0}, 0.75f, false},
        {"aHundredthOffUndamped", {0, 0.01f, 0}, 1.0f, false},
    };
    const glm::vec3 target(2.5f, -1.0f, 0.3f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JellyVertex v(0, target + c.offset);
        v.Shake(target, 20.0f, 0.5f, c.damping);
        if (c.snaps)
            EXPECT_EQ(v.Position, target);
        else
            EXPECT_NE(v.Position, target);
    }
}

// Below 1 the damping wears the wobble down until the point snaps to rest;
// at 1 the wobble keeps its size.
TEST(JellyVertexTest, DampingBelowOneSettlesAndOneKeepsTheWobble) {
    struct Case {
        float damping;
        bool settles;
    };
    const Case cases[] = {{0.5f, true}, {0.75f, true}, {0.9f, true}, {1.0f, false}};
    const glm::vec3 target(0, 0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damping);
        JellyVertex v(0, {1, 0, 0});
        float lastPeak = 0.0f;  // largest offset over the last 80 steps (two swings and more)
        for (int step = 0; step < 400; ++step) {
            v.Shake(target, 20.0f, 0.5f, c.damping);
            if (step >= 320) lastPeak = std::max(lastPeak, glm::length(v.Position - target));
        }
        if (c.settles) {
            EXPECT_EQ(v.Position, target);
            EXPECT_EQ(lastPeak, 0.0f);
        } else {
            EXPECT_GT(lastPeak, 0.9f) << "the undamped wobble died down";
        }
    }
}

// ---- the jelly component on a mesh

// A column of vertex pairs at heights -1, 0 and 1 around its object's origin.
std::shared_ptr<engine::Mesh> Column() {
    auto m = std::make_shared<engine::Mesh>();
    m->positions = {{-0.5f, -1, 0}, {0.5f, -1, 0}, {-0.5f, 0, 0}, {0.5f, 0, 0}, {-0.5f, 1, 0}, {0.5f, 1, 0}};
    m->indices = {0, 1, 3, 0, 3, 2, 2, 3, 5, 2, 5, 4};
    return m;
}
enum Level { Bottom = 0, Middle = 1, Top = 2 };
Level LevelOf(size_t vertex) { return static_cast<Level>(vertex / 2); }

struct VelmoJellyTest : ::testing::Test {
    GameWorld w;
    std::shared_ptr<engine::Mesh> rest = Column();
    std::vector<glm::vec3> restCopy = rest->positions;
    engine::GameObject* go = nullptr;
    engine::MeshRenderer* renderer = nullptr;
    VelmoJelly* jelly = nullptr;

    void Make(glm::vec3 position, glm::vec3 euler = {}, glm::vec3 scale = {1, 1, 1}) {
        go = w.rt->CreateObject("Jelly");
        go->transform().SetPosition(position);
        go->transform().SetEulerAngles(euler);
        go->transform().SetLocalScale(scale);
        renderer = go->AddComponent<engine::MeshRenderer>();
        renderer->SetMesh(rest);
        jelly = go->AddComponent<VelmoJelly>();
    }
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) w.rt->Frame(0.02);  // one physics step a frame
    }
    const std::vector<glm::vec3>& Drawn() const { return renderer->mesh()->positions; }
    // Where vertex i's simulated point is, in the object's local space.
    glm::vec3 Simulated(size_t i) const {
        return go->transform().InverseTransformPoint(jelly->vertices()[i].Position);
    }
    float MaxOffsetFromRest() const {
        float m = 0.0f;
        for (size_t i = 0; i < restCopy.size(); ++i) m = std::max(m, glm::distance(Drawn()[i], restCopy[i]));
        return m;
    }
};

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

}  // namespace

// A new jelly starts with every point on its vertex in the world, wherever
// and however the object stands, so its first step moves nothing.
TEST_F(VelmoJellyTest, AFreshJellyStartsAtRestWithoutAJump) {
    struct Case {
        const char* name;
        glm::vec3 position, euler, scale;
    };
    const Case cases[] = {
        {"atTheOrigin", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
        {"movedTurnedAndScaled", {3, 2, 0}, {0, 0, 30}, {1.5f, 1.5f, 1.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Make(c.position, c.euler, c.scale);
        Step();
        ASSERT_NE(renderer->mesh(), rest) << "the shared mesh is drawn, not a copy";
        ASSERT_EQ(jelly->vertices().size(), restCopy.size());
        for (size_t i = 0; i < restCopy.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(jelly->vertices()[i].ID, static_cast<int>(i));
            EXPECT_EQ(jelly->vertices()[i].velocity, glm::vec3(0.0f));
            ExpectNear(jelly->vertices()[i].Position, go->transform().TransformPoint(restCopy[i]));
            ExpectNear(Drawn()[i], restCopy[i], 1e-5f);
        }
        w.rt->DestroyImmediate(go);
    }
}

// Poked sideways, the top wobbles and the bottom stays; with damping below 1
// every point then snaps back and the drawn mesh is the rest mesh again; with
// damping 1 the wobble goes on. The shared rest mesh is never written.
TEST_F(VelmoJellyTest, APokedJellySettlesBackToRestUnlessUndamped) {
    struct Case {
        float damping;
        bool settles;
    };
    const Case cases[] = {{0.75f, true}, {0.5f, true}, {1.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damping);
        Make({0, 2, 0});
        jelly->damping = c.damping;
        Step();
        go->transform().SetPosition({1, 2, 0});  // the poke
        Step(5);
        EXPECT_GT(MaxOffsetFromRest(), 0.2f) << "the poke did not show";
        Step(400);
        float lastPeak = 0.0f;
        for (int i = 0; i < 80; ++i) {
            Step();
            lastPeak = std::max(lastPeak, MaxOffsetFromRest());
        }
        if (c.settles) {
            EXPECT_EQ(lastPeak, 0.0f);
            for (size_t i = 0; i < restCopy.size(); ++i) {
                EXPECT_EQ(Drawn()[i], restCopy[i]) << "vertex " << i;
                EXPECT_EQ(jelly->vertices()[i].Position, go->transform().TransformPoint(restCopy[i])) << "vertex " << i;
            }
        } else {
            EXPECT_GT(lastPeak, 0.5f) << "the undamped wobble died down";
        }
        EXPECT_EQ(rest->positions, restCopy) << "the shared mesh was written";
        w.rt->DestroyImmediate(go);
    }
}

// The pull of the simulated points fades with height over the drawn box: none
// at its bottom, Intensity times full at its top, clamped to full.
TEST_F(VelmoJellyTest, TheWobbleFadesFromTheTopToTheBottom) {
    struct Case {
        float intensity;
        float share[3];  // of the way from rest to the simulated point: bottom, middle, top
    };
    const Case cases[] = {
        {1.0f, {0.0f, 0.5f, 1.0f}},
        {0.5f, {0.0f, 0.25f, 0.5f}},
        {2.0f, {0.0f, 1.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.intensity);
        Make({0, 2, 0});
        jelly->Intensity = c.intensity;
        Step();
        go->transform().SetPosition({1, 2, 0});
        // A sideways poke leaves the box's height alone, so every step sees the same weights.
        for (int step = 0; step < 20; ++step) {
            Step();
            for (size_t i = 0; i < restCopy.size(); ++i) {
                SCOPED_TRACE(testing::Message() << "step " << step << " vertex " << i);
                const glm::vec3 simulated = Simulated(i);
                ASSERT_GT(std::abs(simulated.x - restCopy[i].x), 1e-3f) << "no wobble to share";
                ExpectNear(Drawn()[i], glm::mix(restCopy[i], simulated, c.share[LevelOf(i)]));
            }
        }
        w.rt->DestroyImmediate(go);
    }
}
