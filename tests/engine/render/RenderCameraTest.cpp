// Camera maths without a window: projection to screen pixels (origin top
// left) over engine::Screen's size, pointer rays, clip planes, and which
// camera is the main one.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "RenderScene.h"
#include "engine/core/Transform.h"

using render_test::RenderScene;

namespace {

// One camera pose together with the screen it looks through, since the projection depends on both.
struct Pose {
    const char* name;
    glm::vec3 position;
    glm::vec3 euler;  // degrees
    float fieldOfView;
    int width, height;
};

// Every camera here stands at negative z and looks towards positive z, which the plane test needs:
// its rays have to meet z = 0 in front of the camera.
const Pose kPoses[] = {
    {"portrait, straight on", {0, 0, -10}, {0, 0, 0}, 60, 540, 960},
    {"off centre, narrow lens", {2, 3, -15}, {0, 0, 0}, 45, 1080, 1920},
    {"tilted and turned", {1, -2, -8}, {10, -15, 5}, 60, 540, 960},
    {"landscape, looking down", {0, 5, -12}, {20, 0, 0}, 75, 960, 540},
};

void PrintTo(const Pose& p, std::ostream* os) { *os << p.name; }

// Runs each test once for every pose, with a fresh scene each time.
class RenderCamera : public ::testing::TestWithParam<Pose> {
protected:
    // Sets the screen size as well as the camera, because projection reads the size from
    // engine::Screen. Call it before taking any measurement.
    engine::Camera* Place(const Pose& p) {
        engine::Screen::Set(p.width, p.height, 60);
        engine::Camera* c = scene.MainCamera(p.position);
        c->transform().SetLocalEulerAngles(p.euler);
        c->fieldOfView = p.fieldOfView;
        return c;
    }
    // The screen size is global and outlives the scene, so it goes back to 540 by 960 for
    // whichever test runs next.
    void TearDown() override { engine::Screen::Set(540, 960, 60); }

    RenderScene scene;
};

TEST_P(RenderCamera, PointOnTheViewAxisProjectsToTheScreenCentre) {
    const Pose& p = GetParam();
    engine::Camera* c = Place(p);
    for (float d : {1.0f, 10.0f, 250.0f}) {
        // Turning (0, 0, d) by the camera's rotation gives a point d units straight ahead,
        // whatever the tilt.
        const glm::vec3 world = p.position + c->transform().rotation() * glm::vec3(0, 0, d);
        const glm::vec3 s = c->WorldToScreenPoint(world);
        EXPECT_NEAR(s.x, p.width * 0.5f, 1e-2f) << "distance " << d;
        EXPECT_NEAR(s.y, p.height * 0.5f, 1e-2f) << "distance " << d;
        // The z of a screen point is its depth in world units. The tolerance grows with it: 0.001
        // at distance 1, but 0.25 at distance 250.
        EXPECT_NEAR(s.z, d, 1e-3f * d);
    }
}

// Goes from pixel to ray, to the plane z = 0, and back to the pixel, so both directions of the
// mapping have to agree. Corners and uneven fractions are included because a swapped or flipped
// axis would go unnoticed at the centre.
TEST_P(RenderCamera, RayThroughAPixelMeetsThePlaneWhereThatPixelShowsIt) {
    const Pose& p = GetParam();
    engine::Camera* c = Place(p);
    const float w = static_cast<float>(p.width), h = static_cast<float>(p.height);
    for (glm::vec2 pixel : {glm::vec2(0, 0), glm::vec2(w * 0.5f, h * 0.5f), glm::vec2(w - 1, h - 1),
                            glm::vec2(w * 0.2f, h * 0.7f), glm::vec2(w * 0.9f, h * 0.1f)}) {
        SCOPED_TRACE(testing::Message() << "pixel " << pixel.x << ", " << pixel.y);
        const engine::Ray ray = c->ScreenPointToRay(pixel);
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
        // The ray starts on the near plane.
        EXPECT_NEAR(c->WorldToScreenPoint(ray.origin).z, c->nearClipPlane, 1e-4f);
        ASSERT_GT(ray.direction.z, 0.0f);
        // Solves origin.z + t * direction.z = 0. From z = -9 with direction.z = 0.9, for example,
        // t is 10. The check above rules out a division by zero and a ray that leads away from the
        // plane.
        const float t = -ray.origin.z / ray.direction.z;
        ASSERT_GT(t, 0.0f);
        const glm::vec3 hit = ray.GetPoint(t);
        const glm::vec3 seen = c->WorldToScreenPoint(hit);
        EXPECT_NEAR(seen.x, pixel.x, 1e-2f);
        EXPECT_NEAR(seen.y, pixel.y, 1e-2f);
        // And back from the pixel and its depth to the same point.
        const glm::vec3 back = c->ScreenToWorldPoint(seen);
        EXPECT_NEAR(glm::distance(back, hit), 0.0f, 1e-3f);
    }
}

TEST_P(RenderCamera, ClipPlanesBoundTheDepthRange) {
    const Pose& p = GetParam();
    engine::Camera* c = Place(p);
    c->nearClipPlane = 0.5f;
    c->farClipPlane = 200.0f;
    const glm::quat r = c->transform().rotation();
    // Depth after the perspective divide for a point d units deep. The direction's z is 1, so
    // scaling it by d puts the point at depth d exactly, while the x and y parts keep it off the
    // axis.
    auto ndcDepth = [&](float d) {
        const glm::vec4 clip = c->viewProjectionMatrix() * glm::vec4(p.position + r * glm::vec3(0.3f, -0.2f, 1.0f) * d, 1.0f);
        return clip.z / clip.w;
    };
    // The near plane maps to -1 and the far plane to 1, the OpenGL depth range.
    EXPECT_NEAR(ndcDepth(0.5f), -1.0f, 1e-3f);
    EXPECT_NEAR(ndcDepth(200.0f), 1.0f, 1e-3f);
    EXPECT_LT(ndcDepth(10.0f), ndcDepth(20.0f));
}

TEST_P(RenderCamera, AViewOffsetMovesOnlyTheDrawnPicture) {
    const Pose& p = GetParam();
    engine::Camera* c = Place(p);
    const glm::vec3 world = p.position + c->transform().rotation() * glm::vec3(1.5f, -0.5f, 12.0f);
    const glm::vec3 screenBefore = c->WorldToScreenPoint(world);
    const engine::Ray rayBefore = c->ScreenPointToRay({100, 200});
    EXPECT_EQ(c->drawViewProjectionMatrix(), c->viewProjectionMatrix());  // no offset: the same view
    EXPECT_EQ(c->viewPosition(), c->transform().position());

    const glm::vec3 offset{0.3f, -0.2f, 0.0f};
    c->viewOffset = offset;
    // Pointer maths and the object keep to the rest pose.
    EXPECT_EQ(c->WorldToScreenPoint(world), screenBefore);
    EXPECT_EQ(c->ScreenPointToRay({100, 200}).origin, rayBefore.origin);
    EXPECT_EQ(c->transform().position(), p.position);
    // The picture is drawn from the pose moved along the camera's own axes.
    const glm::vec3 moved = p.position + c->transform().rotation() * offset;
    EXPECT_NEAR(glm::distance(c->viewPosition(), moved), 0.0f, 1e-5f);
    // The matrix is taken while the offset is still set. The offset is then cleared and the camera
    // itself moved to the same place, so the plain view matrix there must match it.
    const glm::mat4 drawn = c->drawViewProjectionMatrix();
    c->viewOffset = glm::vec3(0.0f);
    c->transform().SetLocalPosition(moved);
    const glm::mat4 there = c->viewProjectionMatrix();
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_NEAR(drawn[i][j], there[i][j], 1e-4f) << i << "," << j;
}

// GoogleTest accepts only letters, digits and underscores in these names, so "portrait, straight
// on" becomes "portrait__straight_on". Poses must still differ after the replacement.
INSTANTIATE_TEST_SUITE_P(RenderPoses, RenderCamera, ::testing::ValuesIn(kPoses), [](const auto& info) {
    std::string name = info.param.name;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
});

TEST(RenderCameraView, WorldRightIsScreenRightAndWorldUpIsScreenUp) {
    RenderScene scene;
    engine::Screen::Set(540, 960, 60);
    engine::Camera* c = scene.MainCamera({0, 0, -10});
    const glm::vec3 right = c->WorldToScreenPoint({1, 0, 0});
    const glm::vec3 up = c->WorldToScreenPoint({0, 1, 0});
    // The centre of a 540 by 960 screen is (270, 480). Pixel y grows downwards, so a point higher
    // in the world has a smaller y.
    EXPECT_GT(right.x, 270.0f);
    EXPECT_NEAR(right.y, 480.0f, 1e-3f);
    EXPECT_LT(up.y, 480.0f);
    EXPECT_NEAR(up.x, 270.0f, 1e-3f);
    EXPECT_LT(c->WorldToScreenPoint({0, 0, -20}).z, 0.0f) << "a point behind the camera";
}

TEST(RenderCameraView, FieldOfViewIsVerticalAndTheWidthFollowsTheScreen) {
    RenderScene scene;
    engine::Screen::Set(540, 960, 60);
    engine::Camera* c = scene.MainCamera({0, 0, -10});
    c->fieldOfView = 60.0f;
    // At distance 10 a 60 degree view reaches 10 * tan(30°), about 5.77, up from the axis. The
    // width follows from the aspect: 5.77 * 540 / 960 is about 3.25.
    const float halfHeight = 10.0f * std::tan(glm::radians(30.0f));
    const float halfWidth = halfHeight * 540.0f / 960.0f;
    const glm::vec3 top = c->WorldToScreenPoint({0, halfHeight, 0});
    const glm::vec3 edge = c->WorldToScreenPoint({halfWidth, 0, 0});
    EXPECT_NEAR(top.y, 0.0f, 1e-2f);
    EXPECT_NEAR(edge.x, 540.0f, 1e-2f);
    engine::Screen::Set(1080, 960, 60);  // a wider window sees more across, the same up and down
    EXPECT_NEAR(c->WorldToScreenPoint({0, halfHeight, 0}).y, 0.0f, 1e-2f);
    // The height is unchanged, so a world unit covers as many pixels as before. The point stays
    // 270 pixels right of the centre, which has moved from 270 to 540.
    EXPECT_NEAR(c->WorldToScreenPoint({halfWidth, 0, 0}).x, 540.0f + 270.0f, 1e-2f);
    engine::Screen::Set(540, 960, 60);
}

TEST(RenderCameraView, MainIsTheFirstLiveCameraTaggedMainCamera) {
    RenderScene scene;
    EXPECT_EQ(engine::Camera::main(), nullptr);
    scene.Object("Untagged")->AddComponent<engine::Camera>();
    EXPECT_EQ(engine::Camera::main(), nullptr) << "only a tagged camera is the main one";

    engine::Camera* first = scene.MainCamera({0, 0, -10});
    engine::Camera* second = scene.MainCamera({0, 0, -20});
    EXPECT_EQ(engine::Camera::main(), first);

    // A disabled component and an inactive object both hand the role to the next tagged camera.
    // Once restored, the first camera takes it back, so the order does not depend on which was
    // enabled last.
    first->SetEnabled(false);
    EXPECT_EQ(engine::Camera::main(), second);
    first->SetEnabled(true);
    first->gameObject().SetActive(false);
    EXPECT_EQ(engine::Camera::main(), second);
    first->gameObject().SetActive(true);
    EXPECT_EQ(engine::Camera::main(), first);

    scene.rt->DestroyImmediate(&first->gameObject());
    EXPECT_EQ(engine::Camera::main(), second);
    // Dropping the runtime destroys the remaining camera, so neither pointer may be used from here
    // on.
    scene.rt.reset();
    EXPECT_EQ(engine::Camera::main(), nullptr) << "cameras go with their runtime";
}

}  // namespace
