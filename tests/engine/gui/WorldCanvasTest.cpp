// A canvas in the world: screen points meet its plane through its own
// camera (or the main camera without one), in the canvas's local frame.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>

#include "GuiScene.h"
#include "engine/core/Template.h"
#include "engine/gui/WorldCanvas.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderComponents.h"

namespace {
// The tag is what lets a canvas with no camera of its own find this one.
engine::Camera* AddCamera(engine::Runtime& rt, const char* name, glm::vec3 at, glm::vec3 euler, bool main) {
    engine::GameObject* o = rt.CreateObject(name);
    if (main) o->SetTag("MainCamera");
    o->transform().SetPosition(at);
    o->transform().SetEulerAngles(euler);
    return o->AddComponent<engine::Camera>();
}
}  // namespace

// Each case is a round trip: a point on the canvas goes out to the world and on to the screen, and
// ScreenPointToLocalPoint has to bring it back. The two cameras stand in different places, so
// using the wrong one would give a different point.
TEST(WorldCanvas, AScreenPointMeetsThePlaneInTheCanvasFrame) {
    GuiScene scene;
    engine::Camera* own = AddCamera(scene.rt, "Own", {0.0f, 0.0f, -10.0f}, {0.0f, 0.0f, 0.0f}, false);
    engine::Camera* main = AddCamera(scene.rt, "Main", {5.0f, 3.0f, -8.0f}, {10.0f, -20.0f, 0.0f}, true);
    engine::GameObject* paper = scene.rt.CreateObject("Paper");
    auto* canvas = paper->AddComponent<engine::WorldCanvas>();

    struct Case {
        const char* name;
        bool ownCamera;
        glm::vec3 position, euler, scale;
        glm::vec2 local;  // a point of the canvas, in its own frame
    } cases[] = {
        {"facing its camera", true, {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {1.5f, -2.0f}},
        {"moved, turned and scaled", true, {1, 2, 3}, {15, -25, 30}, {2, 0.5f, 1}, {-0.75f, 1.25f}},
        {"seen by the main camera", false, {4, 2, 2}, {0, -20, 0}, {1, 1, 1}, {0.5f, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        canvas->worldCamera = c.ownCamera ? own : nullptr;
        EXPECT_EQ(canvas->camera(), c.ownCamera ? own : main);
        paper->transform().SetPosition(c.position);
        paper->transform().SetEulerAngles(c.euler);
        paper->transform().SetLocalScale(c.scale);
        // The canvas plane is z = 0 in its own frame, scale included: in the second case (-0.75,
        // 1.25) becomes (-1.5, 0.625) before the turn and the move.
        const glm::vec3 world = paper->transform().TransformPoint({c.local, 0.0f});
        const glm::vec3 screen = canvas->camera()->WorldToScreenPoint(world);
        // Starts far from the expected values, so a call that returns true without writing the
        // result still fails.
        glm::vec2 local(99.0f);
        ASSERT_TRUE(canvas->ScreenPointToLocalPoint({screen.x, screen.y}, local));
        EXPECT_NEAR(local.x, c.local.x, 1e-3f);
        EXPECT_NEAR(local.y, c.local.y, 1e-3f);
    }
}

TEST(WorldCanvas, NoCameraAPlaneAlongTheRayOrBehindTheCameraGivesNoPoint) {
    GuiScene scene;
    engine::GameObject* paper = scene.rt.CreateObject("Paper");
    auto* canvas = paper->AddComponent<engine::WorldCanvas>();
    // Marker values: a failed call must leave them alone.
    glm::vec2 local(7.0f, 8.0f);
    EXPECT_EQ(canvas->camera(), nullptr);
    // (270, 480) is the middle of the 540 by 960 screen, so once there is a camera the ray runs
    // straight along its view direction.
    EXPECT_FALSE(canvas->ScreenPointToLocalPoint({270.0f, 480.0f}, local));

    engine::Camera* own = AddCamera(scene.rt, "Own", {0.0f, 0.0f, -10.0f}, {0.0f, 0.0f, 0.0f}, false);
    canvas->worldCamera = own;
    // The camera stands at z = -10 and looks along +z. Turned by 90 degrees about y, the plane
    // contains the ray and has no single meeting point; at z = -20 it lies 10 units behind, where
    // the line meets it but the ray does not.
    struct Case {
        const char* name;
        glm::vec3 position, euler;
    } cases[] = {
        {"edge on to the middle ray", {0, 0, 0}, {0, 90, 0}},
        {"behind the camera", {0, 0, -20}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        paper->transform().SetPosition(c.position);
        paper->transform().SetEulerAngles(c.euler);
        EXPECT_FALSE(canvas->ScreenPointToLocalPoint({270.0f, 480.0f}, local));
        EXPECT_EQ(local, glm::vec2(7.0f, 8.0f)) << "left as it was";
    }
}

TEST(WorldCanvas, TakesItsCameraFromData) {
    GuiScene scene;
    // The template names a Camera, so the render components have to be registered before it is
    // instantiated.
    engine::RegisterRenderComponents();
    const auto root = engine::Json::parse(R"({"name": "Board", "children": [
        {"name": "Eye", "components": [{"type": "Camera"}]},
        {"name": "Paper", "components": [{"type": "WorldCanvas", "worldCamera": "Eye"}]}]})");
    engine::Template board("Board", "board.json", std::make_shared<const engine::Json>(root));
    engine::GameObject* o = board.Instantiate(scene.rt);
    auto* canvas = o->transform().Find("Paper")->gameObject().GetComponent<engine::WorldCanvas>();
    ASSERT_NE(canvas, nullptr);
    // Eye is Paper's sibling, not its child, and carries no MainCamera tag, so the match comes
    // from the name in the data.
    EXPECT_EQ(canvas->camera(), o->transform().Find("Eye")->gameObject().GetComponent<engine::Camera>());
    EXPECT_TRUE(scene.problems.empty());
}
