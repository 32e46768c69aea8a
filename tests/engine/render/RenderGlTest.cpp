// Real frames from the GL renderer through SDL's offscreen driver (EGL, no
// display server), read back from its screenshots. Skipped, with the reason,
// where no OpenGL 3.3 context can be had.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "GlDriverPin.h"
#include "PngFile.h"
#include "RenderScene.h"
#include "TempDir.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/TrailRenderer.h"

using render_test::PngFile;
using render_test::RenderScene;

namespace {

// The pixel coordinates written out in the tests assume this size. For example, a UI rectangle of
// 540 by 100 is a band across the full width, and row 420 lies below the lowest quad.
constexpr int kWidth = 540;
constexpr int kHeight = 960;

const glm::vec4 kRed{1, 0, 0, 1};
const glm::vec4 kGreen{0, 1, 0, 1};
const glm::vec4 kBlue{0, 0, 1, 1};

::testing::AssertionResult Near(glm::ivec3 pixel, glm::vec3 expected, int tolerance = 6) {
    // Expected colours are given from 0 to 1 and compared in bytes: 0.5 becomes 127.5 and rounds
    // to 128, so the default tolerance of 6 accepts 122 to 134. Callers that pass a four-part
    // colour lose its alpha here.
    const glm::ivec3 e = glm::ivec3(glm::round(expected * 255.0f));
    const glm::ivec3 d = glm::abs(pixel - e);
    // The limit holds for each channel by itself and includes the tolerance value, so a pixel may
    // be off by 6 in all three channels and still pass.
    if (d.x <= tolerance && d.y <= tolerance && d.z <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << pixel.x << ", " << pixel.y << ", " << pixel.z << "), expected ("
                                         << e.x << ", " << e.y << ", " << e.z << ")";
}

// Shares one renderer, and so one GL context, across the suite, while each test gets a scene of
// its own. A test fills the scene or the static draw lists, calls Frame() to draw and read back a
// picture, and compares single pixels with Near(). The scene holds a plain pointer to the
// renderer, so it has to be gone before the suite deletes the renderer.
class RenderGl : public ::testing::Test {
protected:
    // Leaves one of two states behind: an open renderer and no reason, or a null renderer and the
    // text of the exception. SetUp() tells them apart by the null pointer. The driver variable has
    // to be set before Open, because SDL picks its video driver when video starts.
    static void SetUpTestSuite() {
        // Headless on every machine: no display server needed.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        renderer_ = new engine::GlRenderer();
        try {
            renderer_->Open("Headway render tests", kWidth, kHeight);
            render_test::KeepGlDriverLoaded();
        } catch (const std::exception& e) {
            // The text is copied to the heap because the exception object ends with this handler,
            // while SetUp() needs the reason for every test that follows.
            skipReason_ = new std::string(e.what());
            delete renderer_;
            renderer_ = nullptr;
        }
    }
    // Both pointers go back to null so that a repeated run of the suite in the same process starts
    // from the same state. Deleting the one that is already null does nothing.
    static void TearDownTestSuite() {
        delete renderer_;
        renderer_ = nullptr;
        delete skipReason_;
        skipReason_ = nullptr;
    }
    // GTEST_SKIP returns from SetUp(), so no scene is made and the test body does not run.
    // TearDown() still runs then, and resetting an empty scene pointer is harmless.
    void SetUp() override {
        if (!renderer_) GTEST_SKIP() << "no OpenGL 3.3 context: " << (skipReason_ ? *skipReason_ : "?");
        NewScene();
    }
    // An empty scene drawn by the renderer, lit so that a material's colour
    // is what the screen shows.
    void NewScene() {
        // The old scene is destroyed before the next is built. With the assignment alone, the new
        // scene would be constructed first and the old one's destructor would run after it, with
        // both alive in between.
        scene.reset();
        scene = std::make_unique<RenderScene>();
        // The suite keeps ownership of the renderer and deletes it in TearDownTestSuite(). The
        // system list gets the same object again for every new scene.
        scene->rt->AddSystem(renderer_);
        // Full white ambient light leaves a material's colour unscaled. A test that wants another
        // level has to set it after NewScene(), or this line overwrites it.
        engine::RenderSettings::ambientLight = glm::vec3(1.0f);
    }
    // Runs after each test, so no scene still points at the renderer when the suite deletes it.
    void TearDown() override { scene.reset(); }

    // Runs a frame (drawing it) and reads the picture back.
    PngFile Frame() {
        scene->rt->Frame(0.02f);
        return Shot();
    }
    // Reads back the last drawn frame without running another, which suits a test that has stepped
    // the frames itself. The checks are EXPECT because ASSERT cannot be used in a function that
    // returns a value; after a failure the caller still gets the PngFile and its own checks go on.
    PngFile Shot() {
        const std::string path = (dir / ("frame" + std::to_string(shots_++) + ".png")).string();
        PngFile png;
        EXPECT_TRUE(renderer_->Screenshot(path));
        EXPECT_TRUE(png.Load(path)) << path;
        return png;
    }
    // Needs no null check: a test body runs only if SetUp() found a renderer.
    engine::GlRenderer& renderer() { return *renderer_; }

    std::unique_ptr<RenderScene> scene;
    TempDir dir;

private:
    // Static because gtest builds a new fixture object for every test, while the context has to
    // outlive them all.
    static engine::GlRenderer* renderer_;
    static std::string* skipReason_;
    // Counts within one test, giving frame0.png, frame1.png and so on, so a later picture does not
    // overwrite an earlier one in the same folder.
    int shots_ = 0;
};

engine::GlRenderer* RenderGl::renderer_ = nullptr;
std::string* RenderGl::skipReason_ = nullptr;

TEST_F(RenderGl, WindowIsPortraitAndSetsTheScreenSize) {
    EXPECT_EQ(renderer().windowSize(), glm::ivec2(kWidth, kHeight));
    EXPECT_EQ(renderer().drawableSize(), glm::ivec2(kWidth, kHeight));
    EXPECT_EQ(engine::Screen::width(), kWidth);
    EXPECT_EQ(engine::Screen::height(), kHeight);
    EXPECT_FALSE(renderer().deviceName().empty());
    // A size that is plainly not the window's, so the checks after the frame can pass only if
    // drawing has set it again.
    engine::Screen::Set(100, 100, 60);
    Frame();
    EXPECT_EQ(engine::Screen::width(), kWidth) << "drawing puts the screen size back to the window's";
}

TEST_F(RenderGl, RedBoxInFrontOfBlueBackground) {
    scene->MainCamera({0, 0, -10}, kBlue);
    RenderScene::Paint("gl-red", kRed);
    // The box is found by its material's name, so Paint has to register "gl-red" first. Its front
    // face is at z = -1, towards the camera at z = -10.
    scene->Shape("Box", "box", {0, 0, 0}, {2, 2, 2}, "gl-red");
    const PngFile png = Frame();
    ASSERT_EQ(png.width(), kWidth);
    ASSERT_EQ(png.height(), kHeight);
    EXPECT_TRUE(Near(png.At(kWidth / 2, kHeight / 2), kRed));
    EXPECT_TRUE(Near(png.At(2, 2), kBlue));
    EXPECT_TRUE(Near(png.At(kWidth - 3, kHeight - 3), kBlue));
}

// Checks the blend by rows: with 960 rows, row 240 is a quarter of the way down, so it should be
// three quarters green and one quarter blue, about (0, 191, 64). The box at the centre shows that
// the sky does not cover the world.
TEST_F(RenderGl, ASkyFadesFromItsTopColourToTheBackgroundAndObjectsDrawOverIt) {
    engine::Camera* cam = scene->MainCamera({0, 0, -10}, kBlue);
    RenderScene::Paint("gl-red", kRed);
    scene->Shape("Box", "box", {0, 0, 0}, {2, 2, 2}, "gl-red");
    cam->backgroundTopColor = kGreen;
    PngFile png = Frame();
    EXPECT_TRUE(Near(png.At(kWidth / 2, 0), glm::vec3(kGreen), 8));
    EXPECT_TRUE(Near(png.At(3, kHeight - 1), glm::vec3(kBlue), 8));
    EXPECT_TRUE(Near(png.At(kWidth / 2, kHeight / 4), glm::mix(glm::vec3(kGreen), glm::vec3(kBlue), 0.25f), 8))
        << "a straight blend down the screen";
    EXPECT_TRUE(Near(png.At(kWidth / 2, kHeight / 2), kRed)) << "the world is drawn over the sky";
    // Half the top colour at the top; none: the plain background.
    cam->backgroundTopColor = glm::vec4(0, 1, 0, 0.5f);
    png = Frame();
    // The top colour's alpha is its strength over the plain background: half green over blue gives
    // (0, 0.5, 0.5) in the top row, and an alpha of zero leaves pure blue.
    EXPECT_TRUE(Near(png.At(kWidth / 2, 0), glm::vec3(0, 0.5f, 0.5f), 8));
    cam->backgroundTopColor = glm::vec4(0.0f);
    png = Frame();
    EXPECT_TRUE(Near(png.At(kWidth / 2, 0), kBlue));
}

TEST_F(RenderGl, BoxIsWhereTheCameraProjectsIt) {
    engine::Camera* cam = scene->MainCamera({0, 0, -10}, kBlue);
    RenderScene::Paint("gl-red", kRed);
    // Up and to the right of the middle: up and right on the screen.
    scene->Shape("Box", "box", {2, 3, 0}, {0.6f, 0.6f, 0.6f}, "gl-red");
    // The point is on the middle of the box's front face, which is half of 0.6 in front of the
    // centre. Projecting the centre itself would land slightly off, since perspective moves a
    // point as its depth changes.
    const glm::vec3 at = cam->WorldToScreenPoint({2, 3, -0.3f});
    ASSERT_GT(at.x, kWidth / 2.0f);
    // Screen y grows downwards, so a point above the middle has the smaller y. These two asserts
    // make sure the mirrored pixels tested below are really different places.
    ASSERT_LT(at.y, kHeight / 2.0f);
    const PngFile png = Frame();
    EXPECT_TRUE(Near(png.At(static_cast<int>(at.x), static_cast<int>(at.y)), kRed));
    EXPECT_TRUE(Near(png.At(kWidth - static_cast<int>(at.x), static_cast<int>(at.y)), kBlue)) << "mirrored across";
    EXPECT_TRUE(Near(png.At(static_cast<int>(at.x), kHeight - static_cast<int>(at.y)), kBlue)) << "mirrored up and down";
}

TEST_F(RenderGl, NearerObjectsHideFartherOnes) {
    // The big green box is made first and the red ball in front after, then
    // the other way round: the depth decides, not the order.
    for (bool greenFirst : {true, false}) {
        SCOPED_TRACE(greenFirst ? "far one first" : "near one first");
        // Replaces the scene made by SetUp() and the one from the pass before, so objects from the
        // first order cannot affect the second.
        NewScene();
        scene->MainCamera({0, 0, -10}, kBlue);
        RenderScene::Paint("gl-red", kRed);
        RenderScene::Paint("gl-green", kGreen);
        if (greenFirst) scene->Shape("Far", "box", {0, 0, 4}, {6, 6, 1}, "gl-green");
        scene->Shape("Near", "sphere", {0, 0, 0}, {1, 1, 1}, "gl-red");
        if (!greenFirst) scene->Shape("Far", "box", {0, 0, 4}, {6, 6, 1}, "gl-green");
        const PngFile png = Frame();
        EXPECT_TRUE(Near(png.At(kWidth / 2, kHeight / 2), kRed));
        // Eighty pixels right and down is outside the small ball but still on the big box, which
        // shows that the box was drawn in both orders and merely hidden in the middle.
        EXPECT_TRUE(Near(png.At(kWidth / 2 + 80, kHeight / 2 + 80), kGreen));
    }
}

TEST_F(RenderGl, UiQuadCoversItsPixelRectangleOverTheScene) {
    scene->MainCamera({0, 0, -10}, kBlue);
    RenderScene::Paint("gl-red", kRed);
    scene->Shape("Wall", "box", {0, 0, 0}, {20, 20, 1}, "gl-red");  // fills the view
    engine::UiQuad q;
    // The rectangle is x, y, width, height from the top left. It covers columns 100 to 219 and
    // rows 200 to 279; columns 99 and 220 and rows 199 and 280 are the first ones outside, and the
    // two loops below test both sides of every edge.
    q.rect = {100, 200, 120, 80};
    q.color = kGreen;
    engine::DrawLists::Ui().push_back(q);
    const PngFile png = Frame();
    for (glm::ivec2 inside : {glm::ivec2(100, 200), glm::ivec2(219, 200), glm::ivec2(100, 279), glm::ivec2(219, 279),
                              glm::ivec2(160, 240)})
        EXPECT_TRUE(Near(png.At(inside.x, inside.y), kGreen)) << inside.x << ", " << inside.y;
    for (glm::ivec2 outside : {glm::ivec2(99, 240), glm::ivec2(220, 240), glm::ivec2(160, 199), glm::ivec2(160, 280)})
        EXPECT_TRUE(Near(png.At(outside.x, outside.y), kRed)) << outside.x << ", " << outside.y;
    // The renderer reads the list without emptying it, so a producer that adds quads every frame
    // has to clear it itself.
    EXPECT_EQ(engine::DrawLists::Ui().size(), 1u) << "the renderer leaves the list to its producer";
}

TEST_F(RenderGl, UiQuadsBlendInListOrderAndShowTheirImageUpright) {
    scene->MainCamera({0, 0, -10}, kBlue);
    // A 2x2 image: red, green on the top row; blue, white below.
    auto image = std::make_shared<engine::Image>();
    image->width = 2;
    image->height = 2;
    image->rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    engine::UiQuad picture;
    // Each of the four image pixels covers a square of 100 screen pixels, with the seams at x =
    // 140 and y = 140. The sample points keep 80 pixels away from the seams, so filtering between
    // neighbours does not blur the result.
    picture.rect = {40, 40, 200, 200};
    picture.image = image;
    engine::UiQuad veil;  // half-transparent black over the lower half of the picture
    veil.rect = {40, 140, 200, 100};
    veil.color = {0, 0, 0, 0.5f};
    engine::DrawLists::Ui() = {picture, veil};
    PngFile png = Frame();
    EXPECT_TRUE(Near(png.At(60, 60), {1, 0, 0}));
    EXPECT_TRUE(Near(png.At(220, 60), {0, 1, 0}));
    // The veil covers rows 140 to 239, so blue and white are halved here while the top row of
    // colours stays as it was.
    EXPECT_TRUE(Near(png.At(60, 220), {0, 0, 0.5f}, 8));
    EXPECT_TRUE(Near(png.At(220, 220), {0.5f, 0.5f, 0.5f}, 8));

    // A changed image shows at once; the veil drawn first now goes under it.
    image->rgba[0] = 0;
    // Bytes 0 to 3 are the first pixel's red, green, blue and alpha: 255, 0, 0 becomes 0, 0, 255.
    // The bytes are written directly, so MarkChanged() has to follow to announce the change.
    image->rgba[2] = 255;  // the top left turns blue
    image->MarkChanged();
    engine::DrawLists::Ui() = {veil, picture};
    png = Frame();
    EXPECT_TRUE(Near(png.At(60, 60), {0, 0, 1}));
    EXPECT_TRUE(Near(png.At(220, 220), {1, 1, 1}));
}

// Plain and textured quads, opaque and see-through, one after the other: the
// renderer draws them in runs of their own kind (plain ones read no image,
// opaque ones do not blend), and the picture is still the list's order.
TEST_F(RenderGl, UiQuadsOfEveryKindKeepTheListOrder) {
    scene->MainCamera({0, 0, -10}, kBlue);
    // A 2x2 image: red, green on the top row; blue, white below.
    auto image = std::make_shared<engine::Image>();
    image->width = 2;
    image->height = 2;
    image->rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    // Leaves the image empty for a plain quad, and that alone decides which kind it is. The
    // colour's alpha then decides whether it is see-through, so the list below can mix all four
    // kinds.
    auto quad = [&](glm::vec4 rect, glm::vec4 color, bool textured) {
        engine::UiQuad q;
        q.rect = rect;
        q.color = color;
        if (textured) q.image = image;
        return q;
    };
    // Later entries cover earlier ones. In the band, rows 300 to 349 stay red, rows 350 to 379
    // turn half white, and rows 380 to 399 end up green. Grouping quads by kind across the whole
    // list would, for example, put the veil over the small copy.
    engine::DrawLists::Ui() = {
        quad({40, 40, 200, 200}, glm::vec4(1.0f), true),          // the picture
        quad({40, 40, 100, 100}, kGreen, false),                  // opaque, over its red quarter
        quad({40, 140, 200, 100}, {0, 0, 0, 0.5f}, false),        // a veil over its lower half
        quad({140, 140, 100, 100}, glm::vec4(1.0f), true),        // a small copy over the veil
        quad({0, 300, 540, 100}, kRed, false),                    // an opaque band
        quad({0, 350, 540, 50}, {1, 1, 1, 0.5f}, false),          // half white over its lower half
        quad({0, 380, 540, 20}, kGreen, false),                   // opaque again, over that
        quad({300, 40, 100, 100}, {1, 1, 1, 0.5f}, true),         // the picture, see-through
    };
    const PngFile png = Frame();
    EXPECT_TRUE(Near(png.At(60, 60), {0, 1, 0})) << "an opaque plain quad over the picture";
    EXPECT_TRUE(Near(png.At(220, 60), {0, 1, 0})) << "the picture's own green quarter";
    EXPECT_TRUE(Near(png.At(60, 220), {0, 0, 0.5f}, 8)) << "the veil over the picture's blue";
    // The copy starts at (140, 140) and is 100 wide, so its quarters are 50 pixels each: (160,
    // 160) is in the red one and (220, 220) in the white one. A veil drawn too late would halve
    // both.
    EXPECT_TRUE(Near(png.At(160, 160), {1, 0, 0})) << "the copy's red quarter, over the veil";
    EXPECT_TRUE(Near(png.At(220, 220), {1, 1, 1})) << "the copy's white quarter, over the veil";
    EXPECT_TRUE(Near(png.At(10, 320), {1, 0, 0})) << "the opaque band";
    EXPECT_TRUE(Near(png.At(10, 360), {1, 0.5f, 0.5f}, 8)) << "half white over the band";
    EXPECT_TRUE(Near(png.At(10, 390), {0, 1, 0})) << "the opaque quad after a see-through one";
    // Red at half strength over the blue background gives (0.5, 0, 0.5): the quad's alpha applies
    // to an image whose own pixels are opaque.
    EXPECT_TRUE(Near(png.At(320, 60), {0.5f, 0, 0.5f}, 8)) << "a see-through picture over the background";
    EXPECT_TRUE(Near(png.At(10, 420), {0, 0, 1})) << "below every quad";
}

TEST_F(RenderGl, MaterialTextureShowsUprightOnAQuad) {
    // Red, green on the top row; blue, white below.
    auto image = std::make_shared<engine::Image>();
    image->width = 2;
    image->height = 2;
    image->rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    // Both settings have to give the same picture, so the texture's orientation is checked on each
    // lighting path.
    for (bool doubleSided : {false, true}) {
        SCOPED_TRACE(doubleSided ? "lit per pixel, both sides" : "lit per vertex");
        NewScene();
        engine::Camera* cam = scene->MainCamera({0, 0, -10}, {0, 0, 0, 1});
        auto paint = RenderScene::Paint("gl-picture", glm::vec4(1.0f));
        paint->SetTexture("_MainTex", image);
        scene->Shape("Picture", "quad", {0, 0, 0}, {4, 4, 1}, "gl-picture")->doubleSided = doubleSided;
        const PngFile png = Frame();
        // The quad reaches from -2 to 2, so points at 1.5 fall well inside one quarter of the
        // image. The points go through the camera so the test does not depend on the field of
        // view.
        auto at = [&](float x, float y) {
            const glm::vec3 p = cam->WorldToScreenPoint({x, y, 0});
            return png.At(static_cast<int>(p.x), static_cast<int>(p.y));
        };
        EXPECT_TRUE(Near(at(-1.5f, 1.5f), {1, 0, 0}));
        EXPECT_TRUE(Near(at(1.5f, 1.5f), {0, 1, 0}));
        EXPECT_TRUE(Near(at(-1.5f, -1.5f), {0, 0, 1}));
        EXPECT_TRUE(Near(at(1.5f, -1.5f), {1, 1, 1}));
        // The material's colour tints the picture.
        paint->SetColor("_Color", {1, 0, 0, 1});
        const PngFile tinted = Frame();
        const glm::vec3 p = cam->WorldToScreenPoint({1.5f, -1.5f, 0});
        // The white quarter is sampled because white times the tint is the tint itself. The green
        // or blue quarter would turn black under red, which says less.
        EXPECT_TRUE(Near(tinted.At(static_cast<int>(p.x), static_cast<int>(p.y)), {1, 0, 0}));
    }
}

TEST_F(RenderGl, FogColourShowsOnFarObjects) {
    struct Case {
        const char* name;
        float z;
        engine::FogMode mode;
        glm::vec3 expected;
    };
    const glm::vec3 fog{0.2f, 0.8f, 0.4f};
    // Linear fog grows from 20 to 60 units away. The halfway box has its front face at z = 30,
    // which is 40 from the camera: (40 - 20) / (60 - 20) = 0.5, and half red with half fog is
    // (0.6, 0.4, 0.2). The near box, about 10 away, gets none. In the exponential case, about 200
    // units at density 0.05 leave a share of e^-10 of the red, far below one byte step.
    const Case cases[] = {
        {"near, linear", 0.0f, engine::FogMode::Linear, {1, 0, 0}},
        {"halfway, linear", 30.05f, engine::FogMode::Linear, {0.6f, 0.4f, 0.2f}},
        {"far, linear", 90.0f, engine::FogMode::Linear, fog},
        {"far, exponential", 190.0f, engine::FogMode::Exponential, fog},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewScene();
        engine::RenderSettings::fog = true;
        engine::RenderSettings::fogMode = c.mode;
        engine::RenderSettings::fogColor = fog;
        engine::RenderSettings::fogStartDistance = 20.0f;
        engine::RenderSettings::fogEndDistance = 60.0f;
        engine::RenderSettings::fogDensity = 0.05f;
        scene->MainCamera({0, 0, -10}, kBlue);
        RenderScene::Paint("gl-red", kRed);
        // The same share of the view near and far.
        const float size = (c.z + 10.0f) * 0.2f;
        // The box is 0.1 deep, so the face the camera sees is 0.05 nearer than its centre. This is
        // why the halfway case uses 30.05.
        scene->Shape("Box", "box", {0, 0, c.z}, {size, size, 0.1f}, "gl-red");
        const PngFile png = Frame();
        EXPECT_TRUE(Near(png.At(kWidth / 2, kHeight / 2), c.expected, 8));
        EXPECT_TRUE(Near(png.At(2, 2), {0, 0, 1})) << "the background is not fogged";
    }
}

TEST_F(RenderGl, LightOnTheFaceTheCameraSeesBrightensIt) {
    struct Case {
        const char* name;
        glm::vec3 direction;
        float expected;  // grey level on the front face
    };
    // The direction is the way the light travels, so (0, 0, 1) hits the front face squarely and
    // adds the full 0.5. Light from the side still adds a third of it, 0.3 + 0.167 = 0.467, where
    // a plain cosine would add nothing. From behind the box nothing is added and nothing is taken
    // away from the ambient 0.3.
    const Case cases[] = {
        {"no light", {0, 0, 0}, 0.3f},
        {"from behind the camera", {0, 0, 1}, 0.3f + 0.5f},
        {"from behind the box", {0, 0, -1}, 0.3f},
        {"from the side", {1, 0, 0}, 0.3f + 0.5f / 3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewScene();
        // Has to follow NewScene(), which sets the ambient light to full white; at that level
        // added light could not show.
        engine::RenderSettings::ambientLight = glm::vec3(0.3f);
        scene->MainCamera({0, 0, -10}, kBlue);
        // A zero direction stands for the case with no light at all, so no Light component is
        // made.
        if (glm::length(c.direction) > 0.0f) {
            auto* light = scene->Object("Sun")->AddComponent<engine::Light>();
            light->direction = c.direction;
            light->intensity = 0.5f;
        }
        RenderScene::Paint("gl-white", glm::vec4(1.0f));
        scene->Shape("Box", "box", {0, 0, 0}, {3, 3, 3}, "gl-white");
        const PngFile png = Frame();
        EXPECT_TRUE(Near(png.At(kWidth / 2, kHeight / 2), glm::vec3(c.expected), 4));
    }
}

// An outlined mesh keeps its own colour where it faces the eye and shows the
// outline's shade of it in the outer share of its silhouette; without an
// outline it is one colour to the edge.
TEST_F(RenderGl, AnOutlineDarkensTheRimOfTheSilhouette) {
    const glm::vec3 colour{0.8f, 0.6f, 0.4f};
    for (float outline : {0.0f, 0.3f}) {
        SCOPED_TRACE(outline);
        NewScene();
        scene->MainCamera({0, 0, -10}, kBlue);
        RenderScene::Paint("gl-ink", glm::vec4(colour, 1.0f));
        engine::MeshRenderer* ball = scene->Shape("Ball", "sphere", {0, 0, 0}, {4, 4, 4}, "gl-ink");
        ball->outline = outline;
        ball->outlineShade = 0.25f;
        const PngFile png = Frame();
        const int cx = kWidth / 2, cy = kHeight / 2;
        int half = 0;  // the ball's apparent radius along the middle row, in pixels
        while (cx + half + 1 < kWidth && !Near(png.At(cx + half + 1, cy), glm::vec3(kBlue), 40)) ++half;
        // Stops the test here because the sample points below are fractions of this radius and
        // would mean nothing for a tiny or absent ball.
        ASSERT_GT(half, 40) << "the ball is not on screen";
        EXPECT_TRUE(Near(png.At(cx, cy), colour, 8)) << "facing the eye";
        EXPECT_TRUE(Near(png.At(cx + half / 2, cy), colour, 8)) << "half way out";
        // With a share of 0.3 the rim begins about 0.7 of the way out, so the samples at one half
        // and nine tenths lie on either side of it. The rim's colour is the ball's times 0.25:
        // (0.2, 0.15, 0.1).
        const glm::vec3 rim = outline > 0.0f ? colour * 0.25f : colour;
        EXPECT_TRUE(Near(png.At(cx + half * 9 / 10, cy), rim, 10)) << "near the edge";
        EXPECT_TRUE(Near(png.At(cx - half * 9 / 10, cy), rim, 10)) << "near the other edge";
    }
}

TEST_F(RenderGl, ChangingASharedMaterialRecoloursEveryUser) {
    scene->MainCamera({0, 0, -10}, kBlue);
    auto paint = RenderScene::Paint("gl-shared", kRed);
    engine::Camera* cam = engine::Camera::main();
    scene->Shape("Left", "box", {-2, 0, 0}, {1.5f, 1.5f, 1.5f}, "gl-shared");
    scene->Shape("Right", "cylinder", {2, 0, 0}, {1.5f, 1.5f, 1.5f}, "gl-shared");
    const glm::vec3 left = cam->WorldToScreenPoint({-2, 0, -1});
    const glm::vec3 right = cam->WorldToScreenPoint({2, 0, -1});
    PngFile png = Frame();
    EXPECT_TRUE(Near(png.At(static_cast<int>(left.x), static_cast<int>(left.y)), kRed));
    EXPECT_TRUE(Near(png.At(static_cast<int>(right.x), static_cast<int>(right.y)), kRed));
    paint->SetColor("_Color", kGreen);
    png = Frame();
    EXPECT_TRUE(Near(png.At(static_cast<int>(left.x), static_cast<int>(left.y)), kGreen));
    EXPECT_TRUE(Near(png.At(static_cast<int>(right.x), static_cast<int>(right.y)), kGreen));
    // A see-through colour blends both over the background.
    paint->SetColor("_Color", {1, 0, 0, 0.5f});
    png = Frame();
    // One layer of half red over blue gives (0.5, 0, 0.5). If the far sides of the closed shapes
    // were blended as well, red would rise to 0.75 and the check would fail.
    EXPECT_TRUE(Near(png.At(static_cast<int>(left.x), static_cast<int>(left.y)), {0.5f, 0, 0.5f}, 8));
    EXPECT_TRUE(Near(png.At(static_cast<int>(right.x), static_cast<int>(right.y)), {0.5f, 0, 0.5f}, 8));
}

TEST_F(RenderGl, CodeMeshUploadsAgainOnlyWhenItsVersionMoves) {
    scene->MainCamera({0, 0, -10}, kBlue);
    auto mesh = std::make_shared<engine::Mesh>(engine::MeshFactory::Quad({4, 4}));
    // One colour for each position. The test keeps its own pointer to the mesh that the component
    // draws, so the edits below reach the renderer without another SetMesh().
    mesh->colors.assign(mesh->positions.size(), kRed);
    auto* r = scene->Object("Tube")->AddComponent<engine::MeshRenderer>();
    r->SetMesh(mesh);
    PngFile png = Frame();
    EXPECT_TRUE(Near(png.At(kWidth / 2, kHeight / 2), kRed)) << "vertex colours, no material";
    // Taken after the first frame, which includes the first upload. The counter belongs to the
    // renderer shared by the suite, so the checks compare with this value and not with a fixed
    // number.
    const uint64_t uploads = renderer().stats().meshUploads;
    Frame();
    Frame();
    EXPECT_EQ(renderer().stats().meshUploads, uploads) << "an unchanged mesh stays on the GPU";

    // Moved off the middle: the picture changes once the version moves.
    for (glm::vec3& p : mesh->positions) p.x += 10.0f;
    // Writing to the positions is not noticed by itself; this call moves the version. Exactly one
    // more upload is expected for it, however many vertices changed.
    mesh->MarkChanged();
    png = Frame();
    EXPECT_EQ(renderer().stats().meshUploads, uploads + 1);
    EXPECT_TRUE(Near(png.At(kWidth / 2, kHeight / 2), kBlue));

    // Rewritten with another size and no normals: drawn flat, facing the camera.
    *mesh = engine::MeshFactory::Quad({6, 6});
    // The assignment above replaced the whole mesh, red vertex colours included, which is why
    // plain white is expected. Clearing the normals leaves a mesh with no lighting direction of
    // its own.
    mesh->normals.clear();
    mesh->MarkChanged();
    png = Frame();
    EXPECT_TRUE(Near(png.At(kWidth / 2, kHeight / 2), {1, 1, 1}));
}

TEST_F(RenderGl, MeshWithBadIndicesIsSkippedAndReported) {
    scene->MainCamera({0, 0, -10}, kBlue);
    auto mesh = std::make_shared<engine::Mesh>(engine::MeshFactory::Quad({4, 4}));
    // Three indices are added so the list still forms whole triangles, and the fault is purely
    // that 99 is past the last vertex.
    mesh->indices.push_back(99);
    mesh->indices.push_back(0);
    mesh->indices.push_back(1);
    scene->Object("Broken")->AddComponent<engine::MeshRenderer>()->SetMesh(mesh);
    const PngFile png = Frame();
    // The quad's own triangles are valid and would cover the centre, so blue here shows that the
    // whole mesh is left out, not just the bad triangle.
    EXPECT_TRUE(Near(png.At(kWidth / 2, kHeight / 2), kBlue));
    EXPECT_EQ(scene->Messages(engine::LogLevel::Error).size(), 1u);
    Frame();
    EXPECT_EQ(scene->Messages(engine::LogLevel::Error).size(), 1u) << "reported once per version";
}

TEST_F(RenderGl, BillboardsBlendOverTheSceneAndHideBehindNearerThings) {
    scene->MainCamera({0, 0, -10}, kBlue);
    RenderScene::Paint("gl-red", kRed);
    scene->Shape("Pillar", "box", {2, 0, 0}, {1, 6, 1}, "gl-red");
    engine::Camera* cam = engine::Camera::main();
    engine::Billboard solid{{-2, 0, 0}, 1.0f, 0.0f, kGreen};
    engine::Billboard glass{{-2, 2, 0}, 1.0f, 0.0f, {1, 1, 1, 0.5f}};
    engine::Billboard hidden{{2, -2, 2}, 1.0f, 0.0f, kGreen};  // behind the pillar
    engine::DrawLists::Billboards() = {solid, glass, hidden};
    const PngFile png = Frame();
    auto at = [&](glm::vec3 w) {
        const glm::vec3 s = cam->WorldToScreenPoint(w);
        return png.At(static_cast<int>(s.x), static_cast<int>(s.y));
    };
    EXPECT_TRUE(Near(at(solid.position), kGreen));
    // Half white over blue: (0.5, 0.5, 1).
    EXPECT_TRUE(Near(at(glass.position), {0.5f, 0.5f, 1.0f}, 8));
    EXPECT_TRUE(Near(at({2, -2, -0.5f}), kRed));
    // A size of 1 reaches 0.5 to each side of the centre, so a point 0.8 away is outside the
    // square.
    EXPECT_TRUE(Near(at({-2 + 0.8f, 0, 0}), kBlue)) << "a billboard covers only its own square";
    EXPECT_EQ(engine::DrawLists::Billboards().size(), 3u);
}

TEST_F(RenderGl, LineShowsAStrokeUntilClearedAndTrailsFollowTheirObject) {
    engine::Camera* cam = scene->MainCamera({0, 0, -10}, kBlue);
    auto* line = scene->Object("Stroke")->AddComponent<engine::LineRenderer>();
    line->SetPositions({{-3, -3, 0}, {0, -3, 0}, {3, 0, 0}});
    line->SetWidth(0.4f);
    line->SetColor(kGreen);
    // The two sample points are the midpoints of the two segments, so both the level and the
    // sloping part of the stroke are checked.
    const glm::vec3 mid = cam->WorldToScreenPoint({-1.5f, -3, 0});
    const glm::vec3 bend = cam->WorldToScreenPoint({1.5f, -1.5f, 0});
    PngFile png = Frame();
    EXPECT_TRUE(Near(png.At(static_cast<int>(mid.x), static_cast<int>(mid.y)), kGreen));
    EXPECT_TRUE(Near(png.At(static_cast<int>(bend.x), static_cast<int>(bend.y)), kGreen));
    line->SetPositionCount(0);
    png = Frame();
    EXPECT_TRUE(Near(png.At(static_cast<int>(mid.x), static_cast<int>(mid.y)), kBlue));

    engine::GameObject* comet = scene->Object("Comet", {-3, 3, 0});
    auto* trail = comet->AddComponent<engine::TrailRenderer>();
    // Seven frames of 0.02 seconds make 0.14 seconds, far below this lifetime, so no part of the
    // trail fades out before the picture is taken.
    trail->time = 10.0f;
    trail->startWidth = trail->endWidth = 0.4f;
    trail->startColor = trail->endColor = kRed;
    for (int i = 0; i <= 6; ++i) {
        comet->transform().SetLocalPosition({-3.0f + static_cast<float>(i), 3, 0});
        // A frame runs after every move so the trail can follow the path step by step. No picture
        // is taken until the end.
        scene->rt->Frame(0.02f);
    }
    png = Shot();
    const glm::vec3 behind = cam->WorldToScreenPoint({-1.5f, 3, 0});
    // The trail is 0.4 wide around y = 3 and reaches from 2.8 to 3.2, so y = 4 is clear of it.
    const glm::vec3 above = cam->WorldToScreenPoint({-1.5f, 4, 0});
    EXPECT_TRUE(Near(png.At(static_cast<int>(behind.x), static_cast<int>(behind.y)), kRed));
    EXPECT_TRUE(Near(png.At(static_cast<int>(above.x), static_cast<int>(above.y)), kBlue));
}

TEST_F(RenderGl, NoMainCameraStillDrawsTheInterface) {
    engine::UiQuad q;
    q.rect = {0, 0, 10, 10};
    q.color = kGreen;
    engine::DrawLists::Ui().push_back(q);
    const PngFile png = Frame();
    EXPECT_TRUE(Near(png.At(5, 5), kGreen));
    // Without a camera there is no background colour to use, so the rest of the picture is black.
    EXPECT_TRUE(Near(png.At(50, 50), {0, 0, 0}));
}

TEST_F(RenderGl, ScreenshotToAnUnwritablePlaceFails) {
    scene->MainCamera({0, 0, -10}, kBlue);
    // A frame is drawn first, so there is a picture to save and the failure comes from the path
    // alone.
    scene->rt->Frame(0.02f);
    EXPECT_FALSE(renderer().Screenshot((dir / "no-such-folder" / "shot.png").string()));
    EXPECT_EQ(scene->Messages(engine::LogLevel::Error).size(), 1u);
}

TEST(RenderGlOpen, FailingToOpenSaysWhyAndLeavesNothingOpen) {
    RenderScene scene;
    // Set before Open so that SDL is asked for a driver it does not have. The variable belongs to
    // the whole process, so it is put back right after the attempt.
    setenv("SDL_VIDEODRIVER", "no-such-video-driver", 1);
    engine::GlRenderer renderer;
    try {
        renderer.Open("Headway", kWidth, kHeight);
        ADD_FAILURE() << "opened without a video driver";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("SDL video"), std::string::npos) << e.what();
    }
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    EXPECT_FALSE(renderer.isOpen());
    // After a failed Open, the calls from here on must do nothing harmful: drawing and finishing
    // return quietly, the screenshot and the event pump report false, and the window size is zero.
    renderer.Draw();
    renderer.Finish();
    EXPECT_FALSE(renderer.Screenshot("unused.png"));
    EXPECT_EQ(renderer.windowSize(), glm::ivec2(0, 0));
    std::vector<engine::InputEvent> events;
    EXPECT_FALSE(renderer.PumpEvents(events));
}

}  // namespace
