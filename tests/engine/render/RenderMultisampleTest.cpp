// Multisampling of the GL window: asked for, the window opens with what the
// driver grants and its screenshots show the edges smoothed; "auto" keeps it
// to graphics cards; a plain framebuffer is what is left when it is not
// offered. Skipped, with the reason, where no OpenGL 3.3 context can be had.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "GlDriverPin.h"
#include "PngFile.h"
#include "RenderScene.h"
#include "TempDir.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/GlWindow.h"

using render_test::PngFile;
using render_test::RenderScene;

namespace {

// What a screenshot shows along rows across a tilted white box's edges on
// black: pixels that are neither box nor background (the blend multisampling
// leaves at an edge), and how many distinct grey levels those take.
struct Edges {
    int blends = -1;  // -1: no window
    int levels = 0;
};

Edges EdgeBlends(int samples, int* obtained, std::string* device) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // Each window stays open until the process ends: Mesa leaves blocks behind
    // when one of several contexts of a process is closed, which the leak
    // checker would report as the game's.
    // (Held in a plain static array, which outlives the leak check.)
    static engine::GlRenderer* kept[8];
    static size_t count = 0;
    if (count == std::size(kept)) ADD_FAILURE() << "more windows than this test keeps";
    engine::GlRenderer& renderer = *new engine::GlRenderer();
    kept[count++ % std::size(kept)] = &renderer;
    try {
        renderer.Open("Headway multisampling test", 200, 200, samples);
        render_test::KeepGlDriverLoaded();
    } catch (const std::exception& e) {
        *device = std::string("no OpenGL 3.3 context: ") + e.what();
        return {};
    }
    *obtained = renderer.samples();
    *device = renderer.deviceName();
    RenderScene scene;
    scene.rt->AddSystem(&renderer);
    engine::RenderSettings::ambientLight = glm::vec3(1.0f);
    scene.MainCamera({0, 0, -10}, {0, 0, 0, 1});
    RenderScene::Paint("msaa-white", {1, 1, 1, 1});
    engine::MeshRenderer* box = scene.Shape("Box", "box", {0, 0, 0}, {3, 3, 0.1f}, "msaa-white");
    box->transform().SetEulerAngles({0, 0, 17});
    scene.rt->Frame(0.02f);
    TempDir dir;
    const std::string path = (dir / "edge.png").string();
    EXPECT_TRUE(renderer.Screenshot(path));
    PngFile png;
    EXPECT_TRUE(png.Load(path));
    Edges edges{0, 0};
    std::set<int> levels;
    int lit = 0;
    for (int y = 40; y < 160; y += 4)
        for (int x = 0; x < 200; ++x) {
            const int v = png.At(x, y).x;
            if (v > 20 && v < 235) {
                ++edges.blends;
                levels.insert(v);
            }
            lit += v >= 235;
        }
    edges.levels = static_cast<int>(levels.size());
    EXPECT_GT(lit, 500) << "the box is drawn";
    scene.rt->RemoveSystem(&renderer);
    return edges;
}

TEST(RenderMultisample, AskedForItSmoothsEdgesWhereOfferedAndOtherwiseFallsBackToPlain) {
    int plainSamples = -1, msaaSamples = -1;
    std::string device;
    const Edges plain = EdgeBlends(0, &plainSamples, &device);
    if (plain.blends < 0) GTEST_SKIP() << device;
    EXPECT_EQ(plainSamples, 0);
    const Edges smooth = EdgeBlends(4, &msaaSamples, &device);
    ASSERT_GE(smooth.blends, 0) << "asking for samples never costs the window: " << device;
    if (msaaSamples == 0) {
        EXPECT_EQ(smooth.blends, plain.blends) << "not offered: the same plain picture";
    } else {
        EXPECT_GE(msaaSamples, 2);
        EXPECT_LE(msaaSamples, 4) << "no more than asked for";
        // Granted: the screenshot shows the edges smoothed. Each of the 30
        // rows crosses the box's two slanted edges; most crossings are a
        // pixel partly covered, in more than one shade. (Read straight from
        // the window's buffer, Mesa's llvmpipe gives one sample a pixel: no
        // blend at all, as without samples.)
        EXPECT_GE(smooth.blends, plain.blends + 30) << device;
        EXPECT_GE(smooth.levels, 2) << device;
    }
}

TEST(RenderMultisample, AutoKeepsItToGraphicsCards) {
    int samples = -1;
    std::string device;
    if (EdgeBlends(engine::GlWindow::kAutoSamples, &samples, &device).blends < 0) GTEST_SKIP() << device;
    // Here (a software rasteriser on the test machines) none; on a graphics
    // card what the driver gave for 4.
    if (engine::GlWindow::IsSoftwareDevice(device)) {
        EXPECT_EQ(samples, 0) << device;
    }
    EXPECT_TRUE(engine::GlWindow::IsSoftwareDevice("llvmpipe (LLVM 15.0.6, 256 bits), 4.5 (Core Profile) Mesa 22.3.6"));
    EXPECT_FALSE(engine::GlWindow::IsSoftwareDevice("AMD Radeon RX 6600 (radeonsi, navi23), 4.6 (Core Profile) Mesa 22.3.6"));
}

}  // namespace
