// Tube meshes along splines: layout and counts, radius, closed caps, outward
// faces, rebuilding with the spline, the hand-over to the renderer, and data.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <utility>
#include <vector>

#include "SplineScene.h"
#include "TempDir.h"
#include "engine/core/Assets.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/spline/SplineComponents.h"
#include "engine/spline/TubeGenerator.h"

using engine::Mesh;
using engine::Spline;
using engine::SplinePoint;
using engine::TubeGenerator;
using splinetest::ExpectNear;
using splinetest::SplineScene;

namespace {

constexpr double kPi = std::numbers::pi;

struct Tube {
    Spline* spline;
    TubeGenerator* tube;
};

Tube MakeTube(SplineScene& scene, const std::vector<glm::vec3>& points, int sides, TubeGenerator::Cap cap,
              int sampleRate = 4) {
    Spline* s = scene.Make(Spline::Type::CatmullRom, points, sampleRate);
    auto* t = s->gameObject().AddComponent<TubeGenerator>();
    t->sides = sides;
    t->cap = cap;
    t->Rebuild();
    return {s, t};
}

// Every triangle's corners exist; every edge of a closed, consistently wound
// mesh is crossed once each way.
bool ClosedAndConsistent(const Mesh& m) {
    std::map<std::pair<uint32_t, uint32_t>, int> edges;
    for (size_t i = 0; i < m.indices.size(); i += 3)
        for (int k = 0; k < 3; ++k) ++edges[{m.indices[i + k], m.indices[i + (k + 1) % 3]}];
    for (const auto& [edge, count] : edges) {
        if (count != 1) return false;
        auto back = edges.find({edge.second, edge.first});
        if (back == edges.end() || back->second != 1) return false;
    }
    return true;
}

double SignedVolume(const Mesh& m) {
    double v = 0.0;
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        const glm::dvec3 a(m.positions[m.indices[i]]), b(m.positions[m.indices[i + 1]]), c(m.positions[m.indices[i + 2]]);
        v += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return v;
}

TEST(SplineTube, VertexAndTriangleCountsFollowTheLayout) {
    struct Case {
        const char* name;
        int points, sides;
        TubeGenerator::Cap cap;
        size_t vertices, triangles;
    };
    // 3 points at 4 samples a segment: 9 rings. Round caps of 12 sides: 3 steps, 2 rings and a pole.
    const Case cases[] = {
        {"open", 3, 12, TubeGenerator::Cap::None, 9 * 12, 8 * 12 * 2},
        {"flat ends", 3, 12, TubeGenerator::Cap::Flat, 9 * 12 + 2 * 13, 8 * 12 * 2 + 2 * 12},
        {"round ends", 3, 12, TubeGenerator::Cap::Round, 9 * 12 + 2 * 25, 8 * 12 * 2 + 2 * (12 + 4 * 12)},
        {"three sides", 2, 3, TubeGenerator::Cap::Round, 5 * 3 + 2 * 4, 4 * 3 * 2 + 2 * (3 + 2 * 3)},
        {"one point, round: a ball", 1, 8, TubeGenerator::Cap::Round, 8 + 2 * 9, 2 * (8 + 2 * 8)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SplineScene scene;
        std::vector<glm::vec3> points;
        for (int i = 0; i < c.points; ++i) points.push_back({2.0f * i, std::sin(i * 1.3f), 0});
        Tube t = MakeTube(scene, points, c.sides, c.cap);
        const Mesh& m = *t.tube->mesh();
        EXPECT_EQ(m.vertexCount(), c.vertices);
        EXPECT_EQ(m.triangleCount(), c.triangles);
        EXPECT_EQ(m.normals.size(), m.vertexCount());
        EXPECT_EQ(m.uvs.size(), m.vertexCount());
        EXPECT_EQ(m.colors.size(), m.vertexCount());
        for (uint32_t i : m.indices) ASSERT_LT(i, m.vertexCount());
    }
}

TEST(SplineTube, RingsHaveTheSampleRadiusAroundTheCurveWithOutwardNormals) {
    SplineScene scene;
    Spline* s = scene.rt.CreateObject("Rope")->AddComponent<Spline>();
    s->SetType(Spline::Type::CatmullRom);
    s->SetSampleRate(5);
    s->SetPoints({SplinePoint({0, 0, 0}, 1.0f), SplinePoint({3, 2, 0}, 2.0f), SplinePoint({6, 0, 1}, 0.5f)});
    auto* t = s->gameObject().AddComponent<TubeGenerator>();
    t->size = 0.25f;
    t->sides = 10;
    t->Rebuild();
    const Mesh& m = *t->mesh();
    const auto& samples = s->samples();
    ASSERT_EQ(m.vertexCount(), samples.size() * 10);
    for (size_t i = 0; i < samples.size(); ++i) {
        for (int k = 0; k < 10; ++k) {
            const size_t v = i * 10 + k;
            const glm::vec3 off = m.positions[v] - samples[i].position;
            EXPECT_NEAR(glm::length(off), samples[i].size * 0.25f, 1e-5f);
            EXPECT_NEAR(glm::dot(off, samples[i].direction), 0.0f, 1e-5f);
            ExpectNear(m.normals[v], glm::normalize(off), 1e-5f);
        }
    }
    // Front faces outward: each triangle's winding normal points away from the axis.
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        const glm::vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]],
                        c = m.positions[m.indices[i + 2]];
        const glm::vec3 face = glm::cross(b - a, c - a);
        const glm::vec3 outward = m.normals[m.indices[i]] + m.normals[m.indices[i + 1]] + m.normals[m.indices[i + 2]];
        EXPECT_GT(glm::dot(face, outward), 0.0f) << "triangle " << i / 3;
    }
    EXPECT_FLOAT_EQ(m.uvs[10].y, static_cast<float>(s->sampleDistances()[1]));
    EXPECT_FLOAT_EQ(m.uvs[3].x, 0.3f);
}

TEST(SplineTube, RoundCapsCloseTheTube) {
    struct Case {
        const char* name;
        std::vector<glm::vec3> points;
        int sides;
    };
    const Case cases[] = {
        {"straight capsule", {{0, 0, 0}, {4, 0, 0}}, 16},
        {"bent", {{0, 0, 0}, {2, 1, 0}, {4, 0, 0}}, 12},
        {"a single point", {{1, 1, 1}}, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SplineScene scene;
        Tube t = MakeTube(scene, c.points, c.sides, TubeGenerator::Cap::Round, 8);
        const Mesh& m = *t.tube->mesh();
        EXPECT_TRUE(ClosedAndConsistent(m));
        const double r = 1.0, length = t.spline->CalculateLength();
        const double solid = kPi * r * r * length + 4.0 / 3.0 * kPi * r * r * r;
        // A polygon inscribed in each ring holds a little less than the round solid.
        EXPECT_GT(SignedVolume(m), 0.85 * solid);
        EXPECT_LT(SignedVolume(m), solid);
    }
    // Flat caps seal the ends too, with their own rims for flat normals.
    SplineScene scene;
    Tube flat = MakeTube(scene, {{0, 0, 0}, {4, 0, 0}}, 16, TubeGenerator::Cap::Flat);
    const Mesh& m = *flat.tube->mesh();
    EXPECT_FALSE(ClosedAndConsistent(m));
    const double prism = 16 * 0.5 * std::sin(2 * kPi / 16) * 4.0;  // the inscribed 16-gon times the length
    EXPECT_NEAR(SignedVolume(m), prism, 1e-4);
    ExpectNear(m.normals.back(), {1, 0, 0});
    ExpectNear(m.normals[5 * 16], {-1, 0, 0});  // the start cap's centre, after the five rings
}

// A taper thins both ends of the mesh alone: the end rings have (1 - taper)
// of the radius, rings further than the taper length from both ends all of
// it, and the radius never shrinks from an end towards the middle; the round
// caps close on the thinner ends. No taper leaves every ring whole.
TEST(SplineTube, ATaperThinsBothEndsOfTheMesh) {
    struct Case {
        const char* name;
        float taper, taperLength;
    };
    const Case cases[] = {
        {"no taper", 0.0f, 1.0f},
        {"slight", 0.3f, 1.5f},
        {"to a point's half", 0.5f, 0.75f},
    };
    constexpr int kSides = 12;
    constexpr float kSize = 0.5f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SplineScene scene;
        Spline* s = scene.Make(Spline::Type::CatmullRom, {{0, 0, 0}, {2, 0, 0}, {4, 0, 0}, {6, 0, 0}}, 8);
        auto* t = s->gameObject().AddComponent<TubeGenerator>();
        t->sides = kSides;
        t->size = kSize;
        t->cap = TubeGenerator::Cap::Round;
        t->taper = c.taper;
        t->taperLength = c.taperLength;
        t->Rebuild();
        const Mesh& m = *t->mesh();
        const size_t rings = s->samples().size();
        ASSERT_GE(m.vertexCount(), rings * kSides);
        std::vector<float> radius(rings), along(rings);
        for (size_t i = 0; i < rings; ++i) {
            const glm::vec3 centre = s->samples()[i].position;
            along[i] = centre.x;  // a straight tube from x = 0 to 6
            radius[i] = glm::distance(m.positions[i * kSides], centre);
            for (int k = 1; k < kSides; ++k)
                EXPECT_NEAR(glm::distance(m.positions[i * kSides + k], centre), radius[i], 1e-5f) << "ring " << i;
        }
        const float tip = kSize * (1.0f - c.taper);
        EXPECT_NEAR(radius.front(), tip, 1e-5f);
        EXPECT_NEAR(radius.back(), tip, 1e-5f);
        for (size_t i = 0; i < rings; ++i) {
            SCOPED_TRACE(testing::Message() << "ring " << i << " at " << along[i]);
            const float fromEnd = std::min(along[i], 6.0f - along[i]);
            if (fromEnd >= c.taperLength + 1e-4f || c.taper == 0.0f) {
                EXPECT_NEAR(radius[i], kSize, 1e-5f);
            } else if (fromEnd > 1e-4f && fromEnd < c.taperLength - 1e-3f) {
                EXPECT_LT(radius[i], kSize - 1e-5f);
            }
            EXPECT_GE(radius[i], tip - 1e-5f);
            EXPECT_LE(radius[i], kSize + 1e-5f);
            if (i > 0 && along[i] <= 3.0f) {
                EXPECT_GE(radius[i], radius[i - 1] - 1e-6f) << "thinner towards the middle";
            }
            if (i > 0 && along[i - 1] >= 3.0f) {
                EXPECT_LE(radius[i], radius[i - 1] + 1e-6f) << "thicker towards the end";
            }
        }
        // The caps' poles stand the end rings' radius out from the end samples.
        EXPECT_TRUE(ClosedAndConsistent(m));
        EXPECT_NEAR(m.positions.back().x, 6.0f + tip, 1e-5f);
        const size_t startPole = rings * kSides + static_cast<size_t>(t->roundCapSteps() - 1) * kSides;
        EXPECT_NEAR(m.positions[startPole].x, -tip, 1e-5f) << "the start pole";
    }
}

TEST(SplineTube, RebuildingTheSplineMovesTheTubeInTheSameBuffers) {
    SplineScene scene;
    Tube t = MakeTube(scene, {{0, 0, 0}, {2, 0, 0}, {4, 0, 0}}, 8, TubeGenerator::Cap::Round);
    // The mesh is written out from the tube's rings when it is read.
    auto read = [&]() -> const Mesh& { return *t.tube->mesh(); };
    const Mesh& m = read();
    const glm::vec3* positions = m.positions.data();
    const uint32_t* indices = m.indices.data();
    const uint64_t version = m.version();

    t.spline->SetPoint(2, SplinePoint({4, 3, 0}));
    t.spline->Rebuild();
    EXPECT_GT(m.version(), version);
    glm::vec3 centre(0.0f);
    for (int k = 0; k < 8; ++k) centre += read().positions[8 * 8 + k];
    ExpectNear(centre / 8.0f, {4, 3, 0});
    EXPECT_EQ(&read(), &m);
    EXPECT_EQ(m.positions.data(), positions);
    EXPECT_EQ(m.indices.data(), indices);

    // Changed points without an explicit rebuild: the next frame catches up.
    t.spline->SetPoint(0, SplinePoint({0, -2, 0}));
    const uint64_t before = m.version();
    scene.rt.Frame(0.02);
    EXPECT_GT(m.version(), before);
    centre = glm::vec3(0.0f);
    for (int k = 0; k < 8; ++k) centre += read().positions[k];
    ExpectNear(centre / 8.0f, {0, -2, 0});
    // Nothing changed: nothing rebuilt, nor written out again.
    const uint64_t settled = m.version();
    const uint64_t bakes = t.tube->rings()->bakes();
    scene.rt.Frame(0.02);
    read();
    EXPECT_EQ(m.version(), settled);
    EXPECT_EQ(t.tube->rings()->bakes(), bakes);
    // A setting changed: rebuilt in the next frame.
    t.tube->size = 2.0f;
    scene.rt.Frame(0.02);
    EXPECT_GT(m.version(), settled);
    EXPECT_NEAR(glm::length(read().positions[0] - glm::vec3(0, -2, 0)), 2.0f, 1e-5f);
}

TEST(SplineTube, TheMeshGoesToTheRendererInTheTubeObjectsSpace) {
    {
        SplineScene scene;
        Spline* s = scene.Make(Spline::Type::Linear, {{0, 0, 0}, {4, 0, 0}}, 1);
        engine::GameObject* drawn = scene.rt.CreateObject("Drawn");
        drawn->transform().SetPosition({0, 0, 5});
        auto* renderer = drawn->AddComponent<engine::MeshRenderer>();
        auto* tube = drawn->AddComponent<TubeGenerator>();
        tube->spline = s;  // a spline on another object
        tube->sides = 4;
        tube->Rebuild();
        ASSERT_NE(renderer->mesh(), nullptr);
        EXPECT_EQ(renderer->mesh(), tube->mesh());
        const Mesh& m = *tube->mesh();
        ASSERT_EQ(m.vertexCount(), 8u);
        ExpectNear(m.positions[0], glm::vec3(0, 0, 1) + glm::vec3(0, 0, -5));
        ExpectNear(m.positions[4 + 2], glm::vec3(4, 0, -1) + glm::vec3(0, 0, -5));

        // The tube's object moving moves the mesh within it, keeping the tube
        // on the spline (the mesh written out as the renderer's is read).
        drawn->transform().SetPosition({0, 0, 0});
        scene.rt.Frame(0.02);
        ExpectNear(renderer->mesh()->positions[0], {0, 0, 1});

        // The spline gone, the tube goes too.
        scene.rt.DestroyImmediate(&s->gameObject());
        scene.rt.Frame(0.02);
        EXPECT_EQ(renderer->mesh()->vertexCount(), 0u);
        EXPECT_EQ(m.vertexCount(), 0u);
        EXPECT_EQ(m.triangleCount(), 0u);
    }
    // Without a renderer the mesh is kept for whoever asks.
    SplineScene scene;
    Tube bare = MakeTube(scene, {{0, 0, 0}, {1, 0, 0}}, 6, TubeGenerator::Cap::None);
    ASSERT_NE(bare.tube->mesh(), nullptr);
    EXPECT_EQ(bare.tube->mesh()->vertexCount(), 5u * 6u);
}

// A tube that follows its spline every frame only moves its rings: its mesh
// is written out when someone reads it (the renderer's bounds here), and then
// shows the tube where the spline is now.
TEST(SplineTube, FollowingTheSplineWritesTheMeshOnlyWhenItIsRead) {
    SplineScene scene;
    Tube t = MakeTube(scene, {{0, 0, 0}, {2, 0, 0}, {4, 0, 0}}, 8, TubeGenerator::Cap::Round);
    auto* renderer = t.spline->gameObject().AddComponent<engine::MeshRenderer>();
    t.tube->Rebuild();
    ASSERT_EQ(renderer->tube(), t.tube->rings());
    const uint64_t bakes = t.tube->rings()->bakes();
    const uint64_t rings = t.tube->rings()->ringsVersion();
    for (int frame = 1; frame <= 5; ++frame) {
        t.spline->SetPoint(1, SplinePoint({2, static_cast<float>(frame), 0}));
        t.spline->Rebuild();
        scene.rt.Frame(0.02);
    }
    EXPECT_GE(t.tube->rings()->ringsVersion(), rings + 5) << "the rings did not follow the spline";
    EXPECT_EQ(t.tube->rings()->bakes(), bakes) << "the mesh was written out while nobody read it";

    const engine::Bounds b = renderer->worldBounds();
    EXPECT_EQ(t.tube->rings()->bakes(), bakes + 1);
    float top = t.spline->samples().front().position.y;
    for (const engine::SplineSample& sm : t.spline->samples()) top = std::max(top, sm.position.y);
    EXPECT_NEAR(b.max.y, top + 1.0f, 0.05f) << "the bounds are not round the tube as it is now";
    EXPECT_LT(b.min.x, -0.5f) << "the start cap's pole";
    renderer->worldBounds();
    EXPECT_EQ(t.tube->rings()->bakes(), bakes + 1) << "written out again with nothing moved";
}

TEST(SplineTube, SplinesAndTubesComeFromData) {
    engine::RegisterTweenSplineComponents();
    TempDir dir;
    dir.Write("templates/rope.json", R"({
      "name": "Rope",
      "components": [
        {"type": "Spline", "splineType": "Linear", "space": "Local", "sampleRate": 2,
         "points": [{"position": [0, 0, 0], "size": 0.5}, {"position": [3, 0, 0], "size": 0.5, "color": [1, 0, 0, 1]}]},
        {"type": "TubeGenerator", "sides": 6, "size": 2, "cap": "Flat", "uvScale": [1, 0.5]}
      ]
    })");
    engine::Assets::SetRoot(dir.path());
    SplineScene scene;
    engine::GameObject* o = engine::Assets::LoadTemplate("rope")->Instantiate(scene.rt);
    engine::Assets::SetRoot(HEADWAY_ASSETS_DIR);
    ASSERT_NE(o, nullptr);
    auto* s = o->GetComponent<Spline>();
    auto* t = o->GetComponent<TubeGenerator>();
    ASSERT_NE(s, nullptr);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(s->type(), Spline::Type::Linear);
    EXPECT_EQ(s->space(), Spline::Space::Local);
    EXPECT_EQ(s->samples().size(), 3u);
    EXPECT_EQ(s->Evaluate(1.0).color, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(t->mesh()->vertexCount(), 3u * 6u + 2u * 7u);
    EXPECT_NEAR(glm::length(t->mesh()->positions[0]), 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(t->mesh()->uvs[6 * 2].y, 1.5f);
    EXPECT_TRUE(scene.problems.empty());
}

}  // namespace
