// The render components on the headless runtime: meshes and shared materials
// from data, world bounds, lines, trails over game time, and the scene's
// render settings.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "TempDir.h"
#include "RenderScene.h"
#include "engine/core/Assets.h"
#include "engine/core/Template.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/TrailRenderer.h"

using ::testing::HasSubstr;
using render_test::RenderScene;

namespace {

// Sharing is checked by pointer: equal shape and size must give the very same mesh object, and an
// equal name the same material, not merely equal contents.
TEST(RenderComponents, MeshRenderersOfOneShapeShareTheMeshAndTheirMaterial) {
    RenderScene scene;
    auto* a = scene.Shape("A", "box", {0, 0, 0}, {1, 2, 1}, "render-test-wood");
    auto* b = scene.Shape("B", "box", {3, 0, 0}, {1, 2, 1}, "render-test-wood");
    auto* c = scene.Shape("C", "cylinder", {6, 0, 0}, {1, 2, 1}, "render-test-stone");
    ASSERT_TRUE(a->mesh() && b->mesh() && c->mesh());
    EXPECT_EQ(a->mesh(), b->mesh());
    EXPECT_NE(a->mesh(), c->mesh());
    ASSERT_TRUE(a->sharedMaterial());
    EXPECT_EQ(a->sharedMaterial(), b->sharedMaterial());
    EXPECT_EQ(a->sharedMaterial(), engine::Materials::Get("render-test-wood"));
    EXPECT_NE(a->sharedMaterial(), c->sharedMaterial());

    // A renderer handed a mesh in code keeps it.
    auto tube = std::make_shared<engine::Mesh>(*a->mesh());
    // The copy has the box's vertices but its own identity, so the next check shows that the
    // renderer returns this object and not the cylinder it was built with.
    c->SetMesh(tube);
    EXPECT_EQ(c->mesh(), tube);
}

// An unknown shape leaves the renderer alive but without a mesh. The empty material name likewise
// gives no material, and neither of them may add a second error.
TEST(RenderComponents, AShapeThatCannotBeBuiltIsReportedWithItsObject) {
    RenderScene scene;
    auto* r = scene.Shape("Kettle", "teapot", {0, 0, 0}, {1, 1, 1}, "");
    EXPECT_FALSE(r->mesh());
    EXPECT_FALSE(r->sharedMaterial());
    const auto errors = scene.Messages(engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    // The message names both the object and the shape, so a faulty scene can be traced from the
    // log alone.
    EXPECT_THAT(errors[0], HasSubstr("\"Kettle\""));
    EXPECT_THAT(errors[0], HasSubstr("teapot"));
}

TEST(RenderComponents, WorldBoundsFollowThePoseOfTheCurrentVertices) {
    RenderScene scene;
    auto* r = scene.Shape("Plank", "box", {5, 1, 0}, {4, 1, 1}, "");
    engine::Bounds b = r->worldBounds();
    // The box is 4 wide and centred on x = 5, so it runs from 3 to 7.
    EXPECT_NEAR(b.min.x, 3.0f, 1e-5f);
    EXPECT_NEAR(b.max.x, 7.0f, 1e-5f);
    EXPECT_NEAR(b.size().y, 1.0f, 1e-5f);

    // A quarter turn about z lays the local x axis along world y. The length of 4 then becomes the
    // height, and the local height of 1, doubled by the scale, becomes the width of 2.
    r->transform().SetLocalEulerAngles({0, 0, 90});
    r->transform().SetLocalScale({1, 2, 1});
    b = r->worldBounds();
    EXPECT_NEAR(b.size().x, 2.0f, 1e-4f) << "the plank stands up, twice as thick";
    EXPECT_NEAR(b.size().y, 4.0f, 1e-4f);
    EXPECT_NEAR(b.center().x, 5.0f, 1e-4f);

    // A mesh rewritten in code: the bounds are those of its vertices now.
    auto mesh = std::make_shared<engine::Mesh>(*r->mesh());
    // Edits a copy, because the original mesh may be shared with other renderers. The shift runs
    // along local x, which now points up, so the centre goes from y = 1 to y = 11.
    for (glm::vec3& p : mesh->positions) p.x += 10.0f;
    // The positions were changed directly, so the mesh has to be told before anything derived from
    // them is read.
    mesh->MarkChanged();
    r->SetMesh(mesh);
    EXPECT_NEAR(r->worldBounds().center().y, 11.0f, 1e-4f);
}

// One child for each render component. The test finds the children by these names, and its
// expected numbers repeat the values given here, so the two must be changed together.
constexpr const char* kSceneTemplate = R"({
  "name": "Stage",
  "children": [
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 4, -20],
     "components": [{"type": "Camera", "fieldOfView": 40, "nearClipPlane": 1, "farClipPlane": 90,
                     "backgroundColor": [0.9, 0.8, 0.7, 1]}]},
    {"name": "Sun", "rotation": [0, 90, 0],
     "components": [{"type": "Light", "direction": [0, 0, 1], "color": [1, 0.9, 0.8], "intensity": 0.7}]},
    {"name": "Ramp",
     "components": [{"type": "MeshRenderer", "material": "render-test-ramp", "doubleSided": true,
                     "mesh": {"shape": "polygon", "size": [2, 1, 0.5], "points": [[0, 0], [1, 0], [0, 1]]}}]},
    {"name": "Stroke",
     "components": [{"type": "LineRenderer", "startWidth": 0.3, "endWidth": 0.1, "startColor": [1, 0, 0, 1],
                     "positions": [[0, 0, 0], [1, 1, 0], [2, 0, 0]]}]},
    {"name": "Spark",
     "components": [{"type": "TrailRenderer", "time": 0.8, "minVertexDistance": 0.05, "emitting": false}]}
  ]
})";

TEST(RenderComponents, EveryComponentLoadsFromATemplate) {
    RenderScene scene;
    TempDir dir;
    dir.Write("templates/render-stage.json", kSceneTemplate);
    engine::Assets::SetRoot(dir.path());
    engine::GameObject* stage = engine::Assets::LoadTemplate("render-stage")->Instantiate(*scene.rt);
    // The asset root is global, so it goes back to the real one as soon as the template is built.
    // This comes before the first assertion, because a failed ASSERT leaves the test at once and
    // would keep the root on the temporary directory.
    engine::Assets::SetRoot(HEADWAY_ASSETS_DIR);
    ASSERT_NE(stage, nullptr);

    engine::Camera* cam = engine::Camera::main();
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->gameObject().name(), "Main Camera");
    EXPECT_FLOAT_EQ(cam->fieldOfView, 40.0f);
    EXPECT_FLOAT_EQ(cam->nearClipPlane, 1.0f);
    EXPECT_FLOAT_EQ(cam->farClipPlane, 90.0f);
    EXPECT_EQ(cam->backgroundColor, glm::vec4(0.9f, 0.8f, 0.7f, 1.0f));

    auto* sun = stage->transform().Find("Sun")->gameObject().GetComponent<engine::Light>();
    ASSERT_NE(sun, nullptr);
    EXPECT_FLOAT_EQ(sun->intensity, 0.7f);
    // Turned a quarter about y, the light along the object's z runs along world +x.
    EXPECT_NEAR(sun->worldDirection().x, 1.0f, 1e-5f);

    auto* ramp = stage->transform().Find("Ramp")->gameObject().GetComponent<engine::MeshRenderer>();
    ASSERT_NE(ramp, nullptr);
    ASSERT_TRUE(ramp->mesh());
    EXPECT_TRUE(ramp->doubleSided);
    EXPECT_EQ(ramp->sharedMaterial(), engine::Materials::Get("render-test-ramp"));
    // The points span 0 to 1 and size scales them: 1 * 2 gives the width of 2. The third number of
    // size is the depth, 0.5.
    EXPECT_NEAR(ramp->worldBounds().size().x, 2.0f, 1e-5f);
    EXPECT_NEAR(ramp->worldBounds().size().z, 0.5f, 1e-5f);

    auto* stroke = stage->transform().Find("Stroke")->gameObject().GetComponent<engine::LineRenderer>();
    ASSERT_NE(stroke, nullptr);
    EXPECT_EQ(stroke->positionCount(), 3);
    EXPECT_EQ(stroke->GetPosition(1), glm::vec3(1, 1, 0));
    EXPECT_FLOAT_EQ(stroke->startWidth, 0.3f);

    auto* spark = stage->transform().Find("Spark")->gameObject().GetComponent<engine::TrailRenderer>();
    ASSERT_NE(spark, nullptr);
    EXPECT_FLOAT_EQ(spark->time, 0.8f);
    EXPECT_FALSE(spark->emitting);
}

// Covers growing, shrinking, emptying and indices out of range, none of which may leave the line
// with an unexpected count.
TEST(RenderComponents, LinePositionsGrowFromTheLastAndClearToNothing) {
    RenderScene scene;
    auto* line = scene.Object("Stroke")->AddComponent<engine::LineRenderer>();
    line->SetPositionCount(2);
    EXPECT_EQ(line->GetPosition(1), glm::vec3(0.0f));
    line->SetPosition(1, {2, 3, 0});
    // Growing from 2 to 4 fills the new places with the last position, (2, 3, 0), so the added
    // points do not draw a stroke back to the origin.
    line->SetPositionCount(4);
    EXPECT_EQ(line->GetPosition(3), glm::vec3(2, 3, 0)) << "new positions start where the line ends";
    // Indices outside the line are ignored. They neither grow it nor fail, and the count stays at
    // 4.
    line->SetPosition(7, {9, 9, 9});
    line->SetPosition(-1, {9, 9, 9});
    EXPECT_EQ(line->positionCount(), 4);
    line->SetPositions({{1, 0, 0}, {1, 1, 0}});
    EXPECT_EQ(line->positionCount(), 2);
    line->SetPositionCount(0);
    EXPECT_EQ(line->positionCount(), 0);
    // Reading from an empty line gives the zero vector.
    EXPECT_EQ(line->GetPosition(0), glm::vec3(0.0f));
}

// Follows one trail through its whole life: dropping points, ageing them out, stopping, starting
// again, clearing and pausing.
TEST(RenderComponents, TrailDropsPointsAsItMovesAndForgetsThemInGameTime) {
    RenderScene scene;
    engine::GameObject* o = scene.Object("Comet");
    auto* trail = o->AddComponent<engine::TrailRenderer>();
    trail->time = 0.35f;
    trail->minVertexDistance = 0.25f;
    // 0.1 s frames; the comet moves 0.15 a frame, so a point every other frame.
    for (int i = 0; i < 4; ++i) {
        // The frame runs before the move, so it sees the position set in the round before. The
        // frames see x = 0, 0.15, 0.3 and 0.45. The first drops a point, 0.15 is too near, 0.3 is
        // beyond the 0.25 spacing and drops the second, and 0.45 is again only 0.15 away.
        scene.rt->Frame(0.1f);
        o->transform().SetLocalPosition({0.15f * static_cast<float>(i + 1), 0, 0});
    }
    ASSERT_EQ(trail->points().size(), 2u);
    EXPECT_NEAR(trail->points()[0].position.x, 0.0f, 1e-6f);
    EXPECT_NEAR(trail->points()[1].position.x, 0.3f, 1e-5f);
    for (int i = 4; i < 12; ++i) {
        scene.rt->Frame(0.1f);
        o->transform().SetLocalPosition({0.15f * static_cast<float>(i + 1), 0, 0});
    }
    // Every point left is younger than the trail's time, oldest first.
    const double now = engine::Time::time();
    ASSERT_GE(trail->points().size(), 1u);
    // Points come 0.2 s apart and last 0.35 s, so at most two can be alive together.
    EXPECT_LE(trail->points().size(), 2u);
    for (const auto& p : trail->points()) EXPECT_LE(now - p.time, 0.35 + 1e-9);
    for (size_t i = 1; i < trail->points().size(); ++i)
        EXPECT_LT(trail->points()[i - 1].time, trail->points()[i].time);

    // Not emitting: no new points, and the old ones run out.
    trail->emitting = false;
    // Each step of 1 is well beyond the spacing and would drop a point if the trail were emitting.
    // Five frames make 0.5 s, longer than the 0.35 s a point lasts, so the list must end up empty.
    for (int i = 0; i < 5; ++i) {
        o->transform().SetLocalPosition({10.0f + static_cast<float>(i), 0, 0});
        scene.rt->Frame(0.1f);
    }
    EXPECT_TRUE(trail->points().empty());
    trail->emitting = true;
    scene.rt->Frame(0.1f);
    // With no earlier point to measure from, the first emitting frame drops one at once, although
    // the object has not moved since the frame before.
    EXPECT_EQ(trail->points().size(), 1u);
    trail->Clear();
    EXPECT_TRUE(trail->points().empty());

    // Paused game time ages nothing.
    scene.rt->Frame(0.1f);
    engine::Time::SetTimeScale(0.0f);
    // Twenty frames of 0.1 s would be 2 s, far beyond the trail's time, but at scale 0 the game
    // clock stands still. The object rests too, so the single point is neither lost nor joined by
    // another.
    for (int i = 0; i < 20; ++i) scene.rt->Frame(0.1f);
    // The time scale is global, so it has to return to 1 for later tests.
    engine::Time::SetTimeScale(1.0f);
    EXPECT_EQ(trail->points().size(), 1u);
}

// One settings text, the number of errors it must log, and a check of the render settings it
// leaves behind.
struct SettingsCase {
    const char* name;
    const char* settings;
    int errors;
    // Runs after the settings are applied. It captures nothing, since RenderSettings is static.
    std::function<void()> check;
};

TEST(RenderComponents, SceneSettingsSetFogAndAmbientLight) {
    using engine::RenderSettings;
    const SettingsCase cases[] = {
        {"no block", R"({"fixedStep": 0.02})", 0,
         [] {
             EXPECT_FALSE(RenderSettings::fog);
             EXPECT_EQ(RenderSettings::ambientLight, glm::vec3(0.4f));
         }},
        {"linear fog", R"({"render": {"fog": true, "fogColor": [0.9, 0.8, 0.7], "fogMode": "linear",
                           "fogStartDistance": 12, "fogEndDistance": 40, "ambientLight": [0.5, 0.5, 0.6]}})",
         0,
         [] {
             EXPECT_TRUE(RenderSettings::fog);
             EXPECT_EQ(RenderSettings::fogColor, glm::vec3(0.9f, 0.8f, 0.7f));
             EXPECT_EQ(RenderSettings::fogMode, engine::FogMode::Linear);
             EXPECT_FLOAT_EQ(RenderSettings::fogStartDistance, 12.0f);
             EXPECT_FLOAT_EQ(RenderSettings::fogEndDistance, 40.0f);
             EXPECT_EQ(RenderSettings::ambientLight, glm::vec3(0.5f, 0.5f, 0.6f));
         }},
        {"density fog", R"({"render": {"fog": true, "fogMode": "exponentialSquared", "fogDensity": 0.05}})", 0,
         [] {
             EXPECT_EQ(RenderSettings::fogMode, engine::FogMode::ExponentialSquared);
             EXPECT_FLOAT_EQ(RenderSettings::fogDensity, 0.05f);
         }},
        {"bad values keep the defaults",
         R"({"render": {"fog": "yes", "fogMode": "soup", "fogColor": [1, 2], "ambientLight": [0.1, 0.2, 0.3], "glow": 1}})", 4,
         [] {
             // Four entries are refused: fog is not a boolean, the mode is unknown, the colour has
             // two numbers and "glow" is no known key. The valid ambientLight beside them still
             // applies, so one bad entry does not discard the block.
             EXPECT_FALSE(RenderSettings::fog);
             EXPECT_EQ(RenderSettings::fogMode, engine::FogMode::Linear);
             EXPECT_EQ(RenderSettings::fogColor, glm::vec3(0.5f));
             EXPECT_EQ(RenderSettings::ambientLight, glm::vec3(0.1f, 0.2f, 0.3f));
         }},
        {"not an object", R"({"render": [1, 2]})", 1, [] { EXPECT_FALSE(RenderSettings::fog); }},
    };
    RenderScene scene;
    engine::NullRenderer renderer;
    scene.rt->AddSystem(&renderer);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Something left from the scene before must not survive a load.
        RenderSettings::fog = true;
        RenderSettings::fogColor = glm::vec3(0.5f);
        RenderSettings::fogMode = engine::FogMode::Linear;
        // Cleared for each case, so that the error count below belongs to this one alone.
        scene.log.clear();
        // Fog was switched on just before, so the cases that expect it off pass only if applying
        // the settings resets it, even when the text has no render block at all.
        scene.rt->ApplySceneSettings(nlohmann::json::parse(c.settings));
        EXPECT_EQ(static_cast<int>(scene.Messages(engine::LogLevel::Error).size()), c.errors);
        c.check();
    }
    for (const auto& e : scene.Messages(engine::LogLevel::Error)) EXPECT_THAT(e, HasSubstr("render"));
    scene.rt->RemoveSystem(&renderer);  // it goes before the runtime does
}

// The cases build on each other and must keep their order, because shared materials hold their
// colour from one scene to the next. The second sets ink to opaque blue, and the two faulty ones
// after it expect exactly that blue to remain.
TEST(RenderComponents, SceneSettingsColourSharedMaterialsByName) {
    struct Case {
        const char* name;
        const char* settings;
        int errors;
        // Each named material's main colour afterwards.
        std::vector<std::pair<std::string, glm::vec4>> colors;
    } cases[] = {
        {"colours by name, alpha 1 unless given",
         R"({"render": {"materials": {"render-test-paper": [1, 0.9, 0.8], "render-test-ink": [0.1, 0.2, 0.3, 0.5]}}})", 0,
         {{"render-test-paper", {1.0f, 0.9f, 0.8f, 1.0f}}, {"render-test-ink", {0.1f, 0.2f, 0.3f, 0.5f}}}},
        {"a later scene keeps what it does not name",
         R"({"render": {"materials": {"render-test-ink": [0, 0, 1]}}})", 0,
         {{"render-test-paper", {1.0f, 0.9f, 0.8f, 1.0f}}, {"render-test-ink", {0.0f, 0.0f, 1.0f, 1.0f}}}},
        {"not a colour", R"({"render": {"materials": {"render-test-ink": "blue"}}})", 1,
         {{"render-test-ink", {0.0f, 0.0f, 1.0f, 1.0f}}}},
        {"not a table", R"({"render": {"materials": ["render-test-ink", [1, 0, 0]]}})", 1,
         {{"render-test-ink", {0.0f, 0.0f, 1.0f, 1.0f}}}},
    };
    RenderScene scene;
    engine::NullRenderer renderer;
    scene.rt->AddSystem(&renderer);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        scene.log.clear();
        scene.rt->ApplySceneSettings(nlohmann::json::parse(c.settings));
        const auto errors = scene.Messages(engine::LogLevel::Error);
        EXPECT_EQ(static_cast<int>(errors.size()), c.errors);
        for (const auto& e : errors) EXPECT_THAT(e, HasSubstr("render.materials"));
        // Looks each material up by name. Ink had alpha 0.5 after the first case and must have 1
        // after the second, so a colour of three numbers resets alpha rather than keeping the old
        // one.
        for (const auto& [material, color] : c.colors) EXPECT_EQ(engine::Materials::Get(material)->color(), color) << material;
    }
    // The renderer is declared after the scene and so is destroyed before it. Taking it out here
    // keeps the runtime from holding a pointer to a renderer that is gone.
    scene.rt->RemoveSystem(&renderer);
}

TEST(RenderComponents, FogFactorFallsWithDistanceByItsMode) {
    using engine::FogMode;
    using engine::RenderSettings;
    // The settings are static and may carry values from an earlier test, so this one starts from
    // the defaults, with fog off. The factor is then 1 at any distance: nothing is lost to fog.
    RenderSettings::Reset();
    EXPECT_FLOAT_EQ(RenderSettings::FogFactor(1000.0f), 1.0f) << "no fog";
    RenderSettings::fog = true;
    struct Case {
        FogMode mode;
        float distance;
        float expected;
    };
    // Linear fog falls from 1 at distance 10 to 0 at 30, so 20 gives (30 - 20) / (30 - 10) = 0.5,
    // while 5 and 35 are held at 1 and 0.
    RenderSettings::fogStartDistance = 10.0f;
    RenderSettings::fogEndDistance = 30.0f;
    // The exponential modes use density times distance. At 10 the product is 1 and so is its
    // square, so both give exp(-1). At 20 the squared mode gives exp(-4), where the plain one
    // would give exp(-2), and this tells them apart.
    RenderSettings::fogDensity = 0.1f;
    for (const Case& c : {Case{FogMode::Linear, 5.0f, 1.0f}, Case{FogMode::Linear, 20.0f, 0.5f}, Case{FogMode::Linear, 35.0f, 0.0f},
                          Case{FogMode::Exponential, 10.0f, std::exp(-1.0f)},
                          Case{FogMode::ExponentialSquared, 10.0f, std::exp(-1.0f)},
                          Case{FogMode::ExponentialSquared, 20.0f, std::exp(-4.0f)}}) {
        RenderSettings::fogMode = c.mode;
        EXPECT_NEAR(RenderSettings::FogFactor(c.distance), c.expected, 1e-6f)
            << static_cast<int>(c.mode) << " at " << c.distance;
    }
    // Switches fog off again, so that no later test inherits it.
    RenderSettings::Reset();
}

}  // namespace
