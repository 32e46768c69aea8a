// The GL driver loaded ahead on a thread of its own: once waited for, it is
// in the process, and a window opened after it has a working context (the
// driver loaded by the thread is the one the window uses).
#include <gtest/gtest.h>
#include <link.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "GlDriverPin.h"
#include "PngFile.h"
#include "RenderScene.h"
#include "TempDir.h"
#include "engine/render/Camera.h"
#include "engine/render/GlDriverPreload.h"
#include "engine/render/GlRenderer.h"

namespace {

int LoadedDriverCount() {
    int count = 0;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            if (info->dlpi_name && std::strstr(info->dlpi_name, "_dri.so")) ++*static_cast<int*>(out);
            return 0;
        },
        &count);
    return count;
}

}  // namespace

TEST(GlDriverPreload, TheDriverIsLoadedOnceWaitedForAndTheWindowAfterItDraws) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    engine::GlDriverPreload::Start();
    engine::GlDriverPreload::Start();  // once only
    engine::GlDriverPreload::Wait();
    engine::GlDriverPreload::Wait();
    if (!engine::GlDriverPreload::loaded()) GTEST_SKIP() << "no Mesa GL driver on this machine";
    EXPECT_EQ(LoadedDriverCount(), 1) << "Mesa's driver is in the process before any window";

    engine::GlRenderer renderer;
    try {
        renderer.Open("Headway preload test", 64, 64);
    } catch (const std::exception& e) {
        GTEST_SKIP() << "no OpenGL 3.3 context: " << e.what();
    }
    render_test::KeepGlDriverLoaded();
    EXPECT_EQ(LoadedDriverCount(), 1) << "the window uses the driver already loaded";
    render_test::RenderScene scene;
    scene.rt->AddSystem(&renderer);
    scene.MainCamera(glm::vec3(0.0f, 0.0f, -10.0f), glm::vec4(0.0f, 1.0f, 0.0f, 1.0f));
    scene.rt->Frame(0.02f);
    TempDir dir;
    const std::string shot = (dir / "shot.png").string();
    ASSERT_TRUE(renderer.Screenshot(shot));
    render_test::PngFile png;
    ASSERT_TRUE(png.Load(shot));
    const glm::ivec3 p = png.At(32, 32);
    EXPECT_LT(p.r, 8);
    EXPECT_GT(p.g, 247);
    EXPECT_LT(p.b, 8);
    scene.rt->RemoveSystem(&renderer);
}
