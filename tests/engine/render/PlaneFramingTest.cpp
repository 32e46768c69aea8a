// The camera framing of the gameplay plane for windows of any shape, checked
// through a real Camera placed where the framing says.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/PlaneFraming.h"

namespace {

using engine::PlaneFraming;
using engine::PlaneRect;

const glm::vec3 kDesign{0.0f, 8.0f, -21.0f};  // the shipped scenes' camera

struct Shape {
    const char* name;
    int width, height;
};
void PrintTo(const Shape& s, std::ostream* os) { *os << s.name; }

// From 9:21 portrait to 21:9 landscape.
const Shape kShapes[] = {
    {"Portrait9x21", 450, 1050}, {"Portrait9x16", 540, 960},  {"Portrait9x20", 432, 960},
    {"Square", 800, 800},        {"Landscape16x9", 960, 540}, {"Landscape21x9", 1260, 540},
};

// A real camera at a position, for the screen of a framing.
struct CameraAt {
    engine::Runtime rt;
    engine::Camera* camera = nullptr;
    CameraAt(const PlaneFraming& f, const glm::vec3& position) {
        engine::Screen::Set(static_cast<int>(f.screen.x), static_cast<int>(f.screen.y), 60);
        engine::GameObject* o = rt.CreateObject("Camera");
        o->transform().SetPosition(position);
        camera = o->AddComponent<engine::Camera>();
        camera->fieldOfView = f.fieldOfView;
    }
    ~CameraAt() { engine::Screen::Set(540, 960, 60); }
    glm::vec2 Pixel(glm::vec2 world) const { return glm::vec2(camera->WorldToScreenPoint({world, 0.0f})); }
};

// Every corner of `r` on screen inside the pixel rectangle x, y, width, height.
::testing::AssertionResult Inside(const CameraAt& c, const PlaneRect& r, const glm::vec4& area) {
    constexpr float kTolerance = 0.05f;  // pixels
    for (const glm::vec2 corner : {r.min, r.max, glm::vec2(r.min.x, r.max.y), glm::vec2(r.max.x, r.min.y)}) {
        const glm::vec2 p = c.Pixel(corner);
        if (p.x < area.x - kTolerance || p.y < area.y - kTolerance || p.x > area.x + area.z + kTolerance ||
            p.y > area.y + area.w + kTolerance)
            return ::testing::AssertionFailure() << "corner (" << corner.x << ", " << corner.y << ") at pixel ("
                                                 << p.x << ", " << p.y << ") is outside (" << area.x << ", " << area.y
                                                 << ", " << area.z << ", " << area.w << ")";
    }
    return ::testing::AssertionSuccess();
}

PlaneFraming Framing(const Shape& s) {
    PlaneFraming f;
    f.designPosition = kDesign;
    f.fieldOfView = 60.0f;
    f.designScreen = {540.0f, 960.0f};
    f.screen = {static_cast<float>(s.width), static_cast<float>(s.height)};
    return f;
}

// What the design camera sees on its own screen, as a plane rectangle.
PlaneRect DesignView() {
    const float half = 21.0f * std::tan(glm::radians(30.0f));
    return {{-half * 540.0f / 960.0f, 8.0f - half}, {half * 540.0f / 960.0f, 8.0f + half}};
}

class PlaneFramingShapes : public ::testing::TestWithParam<Shape> {};

TEST_P(PlaneFramingShapes, ShowsTheDesignViewAndTheBoundsWholeAtOneScale) {
    const Shape s = GetParam();
    PlaneFraming f = Framing(s);
    const float scale = std::min(s.width / 540.0f, s.height / 960.0f);  // the interface's
    f.playInsets = {180.0f * scale, 96.0f * scale, 0.0f, 0.0f};
    f.designPlayInsets = {180.0f, 96.0f, 0.0f, 0.0f};
    // A level reaching to both sides of the design view, low and high.
    f.playBounds = {{-6.5f, 1.0f}, {6.6f, 15.0f}};
    const glm::vec3 at = f.Solve();
    CameraAt c(f, at);

    EXPECT_LE(at.z, kDesign.z) << "never closer than the scene put it";
    EXPECT_TRUE(Inside(c, DesignView(), {0.0f, 0.0f, f.screen.x, f.screen.y}));
    const glm::vec4 play{0.0f, f.playInsets.x, f.screen.x, f.screen.y - f.playInsets.x - f.playInsets.y};
    EXPECT_TRUE(Inside(c, f.CountedBounds(), play));
    // The whole of these bounds is inside the design screen's play area, so all of it counts.
    EXPECT_EQ(f.CountedBounds().min, f.playBounds.min);
    EXPECT_EQ(f.CountedBounds().max, f.playBounds.max);

    // One scale across and up: a unit square stays square on screen.
    const glm::vec2 o = c.Pixel({0.0f, 8.0f}), right = c.Pixel({1.0f, 8.0f}), up = c.Pixel({0.0f, 9.0f});
    EXPECT_NEAR(right.x - o.x, o.y - up.y, 1e-3f * (right.x - o.x));
    EXPECT_NEAR(right.y, o.y, 1e-3f);
    EXPECT_NEAR(up.x, o.x, 1e-3f);
    // The framing's own mapping is the camera's.
    const glm::vec2 mapped = f.ToScreen(at, {3.0f, 12.0f}), seen = c.Pixel({3.0f, 12.0f});
    EXPECT_NEAR(mapped.x, seen.x, 0.01f);
    EXPECT_NEAR(mapped.y, seen.y, 0.01f);
    // The design view is as large on screen as the window allows: it touches
    // two opposite edges of it.
    const glm::vec2 lo = c.Pixel({DesignView().min.x, DesignView().max.y});
    const glm::vec2 hi = c.Pixel({DesignView().max.x, DesignView().min.y});
    const bool fillsAcross = std::abs(lo.x) < 0.05f && std::abs(hi.x - f.screen.x) < 0.05f;
    const bool fillsUp = std::abs(lo.y) < 0.05f && std::abs(hi.y - f.screen.y) < 0.05f;
    EXPECT_TRUE(fillsAcross || fillsUp) << lo.x << ", " << lo.y << " to " << hi.x << ", " << hi.y;
}

TEST_P(PlaneFramingShapes, KeepsClearOfANotchAndASystemBar) {
    const Shape s = GetParam();
    PlaneFraming f = Framing(s);
    f.safeArea = {90.0f, 40.0f, 0.0f, 0.0f};
    f.playInsets = f.safeArea + glm::vec4(100.0f, 60.0f, 0.0f, 0.0f);
    f.designPlayInsets = {100.0f, 60.0f, 0.0f, 0.0f};
    f.playBounds = {{-6.0f, 2.0f}, {6.0f, 16.0f}};
    const glm::vec3 at = f.Solve();
    CameraAt c(f, at);
    EXPECT_TRUE(Inside(c, DesignView(), {0.0f, 90.0f, f.screen.x, f.screen.y - 130.0f}));
    EXPECT_TRUE(Inside(c, f.CountedBounds(), {0.0f, 190.0f, f.screen.x, f.screen.y - 290.0f}));
}

TEST_P(PlaneFramingShapes, BoundsBeyondTheBarsMoveTheCameraBackAndAcross) {
    const Shape s = GetParam();
    PlaneFraming f = Framing(s);
    // Tall bars and a level low and to the right on the design screen.
    f.playInsets = {0.3f * f.screen.y, 0.2f * f.screen.y, 0.0f, 0.0f};
    f.designPlayInsets = {0.0f, 0.0f, 0.0f, 0.0f};
    f.playBounds = {{-2.0f, -3.5f}, {6.5f, 19.5f}};
    const glm::vec3 at = f.Solve();
    CameraAt c(f, at);
    EXPECT_LT(at.z, Framing(s).Solve().z) << "further back than for the design view alone";
    EXPECT_TRUE(Inside(c, f.playBounds, {0.0f, f.playInsets.x, f.screen.x, 0.5f * f.screen.y}));
}

INSTANTIATE_TEST_SUITE_P(, PlaneFramingShapes, ::testing::ValuesIn(kShapes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PlaneFraming, TheDesignWindowKeepsTheScenesCameraExactly) {
    PlaneFraming f = Framing({"Portrait9x16", 540, 960});
    f.playInsets = f.designPlayInsets = {180.0f, 96.0f, 0.0f, 0.0f};
    for (const PlaneRect bounds : {PlaneRect{{-3.8f, 5.0f}, {5.5f, 10.5f}},
                                   // as wide as the view and up into the top bar: only what the view shows counts
                                   PlaneRect{{-7.3f, 0.85f}, {7.3f, 17.5f}}, PlaneRect{}}) {
        f.playBounds = bounds;
        EXPECT_EQ(f.Solve(), kDesign);
    }
    // A larger window of the same shape scales the picture and keeps the camera.
    f.screen = {1080.0f, 1920.0f};
    f.playInsets *= 2.0f;
    EXPECT_EQ(f.Solve(), kDesign);
}

TEST(PlaneFraming, CountsOnlyWhatTheDesignScreenShowsOfTheBounds) {
    PlaneFraming f = Framing({"Portrait9x16", 540, 960});
    f.designPlayInsets = {180.0f, 96.0f, 0.0f, 0.0f};
    f.playBounds = {{-20.0f, -30.0f}, {20.0f, 40.0f}};
    const PlaneRect counted = f.CountedBounds();
    CameraAt c(f, kDesign);
    // Just inside the design play area on every side.
    EXPECT_NEAR(c.Pixel(counted.min).x, 0.0f, 0.1f);
    EXPECT_NEAR(c.Pixel(counted.max).x, 540.0f, 0.1f);
    EXPECT_NEAR(c.Pixel(counted.max).y, 180.0f, 0.1f);
    EXPECT_NEAR(c.Pixel(counted.min).y, 960.0f - 96.0f, 0.1f);
    f.playBounds = {{30.0f, 0.0f}, {40.0f, 10.0f}};  // off the design screen altogether
    EXPECT_TRUE(f.CountedBounds().empty());
}

TEST(PlaneFraming, UnusableInputKeepsTheScenesCamera) {
    const PlaneFraming good = Framing({"Square", 800, 800});
    PlaneFraming f = good;
    f.designPosition = {0.0f, 8.0f, 3.0f};  // behind the plane
    EXPECT_EQ(f.Solve(), f.designPosition);
    f = good;
    f.screen = {0.0f, 800.0f};
    EXPECT_EQ(f.Solve(), kDesign);
    f = good;
    f.fieldOfView = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(f.Solve(), kDesign);
    f = good;
    f.playBounds = {{0.0f, std::numeric_limits<float>::infinity()}, {1.0f, 1.0f}};
    EXPECT_EQ(f.Solve(), good.Solve()) << "bounds that are not numbers count for nothing";
    // Insets that leave no window count for nothing either.
    f = good;
    f.safeArea = {500.0f, 400.0f, 0.0f, 0.0f};
    EXPECT_EQ(f.Solve(), good.Solve());
}

TEST(PlaneRect, UnionAndGrowth) {
    const PlaneRect none;
    EXPECT_TRUE(none.empty());
    const PlaneRect a{{0.0f, 0.0f}, {1.0f, 2.0f}};
    const PlaneRect b{{-1.0f, 1.0f}, {0.5f, 3.0f}};
    EXPECT_EQ(a.Union(b).min, glm::vec2(-1.0f, 0.0f));
    EXPECT_EQ(a.Union(b).max, glm::vec2(1.0f, 3.0f));
    EXPECT_EQ(none.Union(a).min, a.min);
    EXPECT_EQ(a.Union(none).max, a.max);
    EXPECT_EQ(a.Grown(0.5f).min, glm::vec2(-0.5f));
    EXPECT_EQ(a.Grown(0.5f).max, glm::vec2(1.5f, 2.5f));
}

}  // namespace
