// Programs linked from the driver's binaries kept on disk: a second build of
// the same sources takes the kept binary and draws as the compiled program
// did; changed sources, a damaged file or a binary the driver refuses are
// compiled afresh. Real GL through SDL's offscreen driver; skipped, with the
// reason, where no OpenGL 3.3 context can be had or the driver offers no
// program binaries.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "GlDriverPin.h"
#include "PngFile.h"
#include "RenderScene.h"
#include "TempDir.h"
#include "engine/render/Camera.h"
#include "engine/render/GlProgram.h"
#include "engine/render/GlProgramCache.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/LineRenderer.h"

namespace {

constexpr int kSize = 32;

// A triangle over the whole viewport from the vertex index alone, in one colour.
const std::string kVertex = R"(#version 330 core
void main() {
    vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

std::string Fragment(const std::string& colour) {
    return "#version 330 core\nuniform float u_alpha;\nout vec4 fragColor;\nvoid main() { fragColor = vec4(" + colour +
           ", u_alpha); }\n";
}

std::vector<char> ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const std::filesystem::path& file, const std::vector<char>& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class ProgramCache : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Headless on every machine: no display server needed.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        renderer_ = new engine::GlRenderer();
        try {
            renderer_->Open("Headway program cache test", kSize, kSize);
            render_test::KeepGlDriverLoaded();
        } catch (const std::exception& e) {
            skipReason_ = std::string("no OpenGL 3.3 context: ") + e.what();
            delete renderer_;
            renderer_ = nullptr;
        }
    }
    static void TearDownTestSuite() {
        delete renderer_;
        renderer_ = nullptr;
    }
    void SetUp() override {
        if (!renderer_) GTEST_SKIP() << skipReason_;
        GLint formats = 0;
        glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
        if (formats <= 0) GTEST_SKIP() << "the driver offers no program binaries: " << renderer_->deviceName();
        engine::GlProgramCache::SetFolder(dir.path());
    }
    void TearDown() override { engine::GlProgramCache::SetFolder({}); }

    // The middle pixel of the viewport cleared to black, then covered by `p`.
    static glm::ivec4 DrawWith(const engine::GlProgram& p, float alpha = 1.0f) {
        glViewport(0, 0, kSize, kSize);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        GLuint vao = 0;
        glGenVertexArrays(1, &vao);
        glBindVertexArray(vao);
        p.Use();
        glUniform1f(p.Uniform("u_alpha"), alpha);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        unsigned char pixel[4] = {0, 0, 0, 0};
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(kSize / 2, kSize / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        glBindVertexArray(0);
        glDeleteVertexArrays(1, &vao);
        glUseProgram(0);
        return {pixel[0], pixel[1], pixel[2], pixel[3]};
    }

    TempDir dir;

private:
    static engine::GlRenderer* renderer_;
    static std::string skipReason_;
};

engine::GlRenderer* ProgramCache::renderer_ = nullptr;
std::string ProgramCache::skipReason_;

TEST_F(ProgramCache, ASecondBuildLinksFromTheKeptBinaryAndDrawsTheSame) {
    const std::string red = Fragment("1.0, 0.0, 0.0");
    engine::GlProgram compiled;
    compiled.Build("test", kVertex, red);
    EXPECT_FALSE(compiled.fromBinary()) << "nothing was kept yet";
    const auto file = engine::GlProgramCache::FileFor(kVertex, red);
    ASSERT_FALSE(file.empty());
    ASSERT_TRUE(std::filesystem::is_regular_file(file)) << "the compiled program's binary is kept";
    EXPECT_EQ(file.parent_path(), dir.path());

    engine::GlProgram loaded;
    loaded.Build("test", kVertex, red);
    EXPECT_TRUE(loaded.fromBinary());
    EXPECT_NE(loaded.id(), 0u);
    EXPECT_GE(loaded.Uniform("u_alpha"), 0) << "the uniforms are there";
    EXPECT_EQ(DrawWith(loaded), glm::ivec4(255, 0, 0, 255));
    EXPECT_EQ(DrawWith(loaded, 0.0f), DrawWith(compiled, 0.0f)) << "a uniform set after loading takes effect";
}

TEST_F(ProgramCache, ChangedSourcesAreCompiledNotServedTheOldBinary) {
    engine::GlProgram first;
    first.Build("test", kVertex, Fragment("1.0, 0.0, 0.0"));
    ASSERT_EQ(DrawWith(first), glm::ivec4(255, 0, 0, 255));
    const std::string green = Fragment("0.0, 1.0, 0.0");
    EXPECT_NE(engine::GlProgramCache::FileFor(kVertex, green), engine::GlProgramCache::FileFor(kVertex, Fragment("1.0, 0.0, 0.0")));
    engine::GlProgram changed;
    changed.Build("test", kVertex, green);
    EXPECT_FALSE(changed.fromBinary());
    EXPECT_EQ(DrawWith(changed), glm::ivec4(0, 255, 0, 255));
}

// What a kept file can turn into between runs, each made from the good
// binary of the program (or of another one).
struct Damage {
    const char* name;
    std::vector<char> (*make)(const std::vector<char>& good, const std::vector<char>& other);
};

const Damage kDamages[] = {
    {"empty", [](const std::vector<char>&, const std::vector<char>&) { return std::vector<char>{}; }},
    {"cut short",
     [](const std::vector<char>& good, const std::vector<char>&) {
         return std::vector<char>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2));
     }},
    {"driver's part scrambled",
     [](const std::vector<char>& good, const std::vector<char>&) {
         std::vector<char> bad = good;
         // The header stays; the driver's blob after it does not.
         for (size_t i = 32; i < bad.size(); ++i) bad[i] = static_cast<char>(bad[i] ^ 0x5a);
         return bad;
     }},
    {"another program's binary", [](const std::vector<char>&, const std::vector<char>& other) { return other; }},
};

class ProgramCacheDamage : public ProgramCache, public ::testing::WithParamInterface<Damage> {};

TEST_P(ProgramCacheDamage, IsCompiledAfreshAndReplacedByAGoodBinary) {
    const std::string blue = Fragment("0.0, 0.0, 1.0"), white = Fragment("1.0, 1.0, 1.0");
    {
        engine::GlProgram a, b;
        a.Build("test", kVertex, blue);
        b.Build("test", kVertex, white);
    }
    const auto file = engine::GlProgramCache::FileFor(kVertex, blue);
    const std::vector<char> good = ReadAll(file);
    ASSERT_FALSE(good.empty());
    WriteAll(file, GetParam().make(good, ReadAll(engine::GlProgramCache::FileFor(kVertex, white))));

    engine::GlProgram p;
    p.Build("test", kVertex, blue);
    EXPECT_FALSE(p.fromBinary()) << GetParam().name << " is not linked";
    EXPECT_EQ(DrawWith(p), glm::ivec4(0, 0, 255, 255));
    engine::GlProgram again;
    again.Build("test", kVertex, blue);
    EXPECT_TRUE(again.fromBinary()) << "the file was replaced by the program's own binary";
    EXPECT_EQ(DrawWith(again), glm::ivec4(0, 0, 255, 255));
}

INSTANTIATE_TEST_SUITE_P(Files, ProgramCacheDamage, ::testing::ValuesIn(kDamages),
                         [](const ::testing::TestParamInfo<Damage>& info) {
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

TEST_F(ProgramCache, WithoutAFolderNothingIsKept) {
    engine::GlProgramCache::SetFolder({});
    const std::string red = Fragment("1.0, 0.0, 0.0");
    EXPECT_TRUE(engine::GlProgramCache::FileFor(kVertex, red).empty());
    engine::GlProgram a, b;
    a.Build("test", kVertex, red);
    b.Build("test", kVertex, red);
    EXPECT_FALSE(a.fromBinary());
    EXPECT_FALSE(b.fromBinary());
    EXPECT_EQ(DrawWith(b), glm::ivec4(255, 0, 0, 255));
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST_F(ProgramCache, AFolderThatCannotBeWrittenStillBuildsThePrograms) {
    // A plain file stands where the folder would be made.
    const auto blocker = dir.Write("blocker", "not a folder");
    engine::GlProgramCache::SetFolder(blocker / "programs");
    engine::GlProgram p;
    p.Build("test", kVertex, Fragment("0.0, 1.0, 0.0"));
    EXPECT_FALSE(p.fromBinary());
    EXPECT_EQ(DrawWith(p), glm::ivec4(0, 255, 0, 255));
}

// The renderer on a cold start compiles every program (the world's in the
// frames after the first); on a warm start it links from the kept binaries
// only the programs it draws with, when it first draws with them, and the
// pictures are the same. One window at a time, as a game run has.
TEST(ProgramCacheRenderer, AWarmStartLinksOnlyWhatItDrawsFromBinariesAndDrawsTheSame) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    TempDir dir;
    engine::GlProgramCache::SetFolder(dir.path() / "programs");
    struct Run {
        bool opened = false;
        bool binaries = false;
        render_test::PngFile box, boxAndLine;
        engine::GlRenderer::Stats idle, afterLine;
        glm::ivec2 linePixel{0};
    };
    auto run = [&dir](const char* name) {
        Run out;
        engine::GlRenderer renderer;
        try {
            renderer.Open("Headway program cache test", 120, 200);
            render_test::KeepGlDriverLoaded();
        } catch (const std::exception&) {
            return out;
        }
        out.opened = true;
        GLint formats = 0;
        glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
        out.binaries = formats > 0;
        render_test::RenderScene scene;
        scene.rt->AddSystem(&renderer);
        engine::RenderSettings::ambientLight = glm::vec3(1.0f);
        engine::Camera* camera = scene.MainCamera({0, 0, -10}, {0, 0, 1, 1});
        render_test::RenderScene::Paint("cache-red", {1, 0, 0, 1});
        scene.Shape("Box", "box", {0, 0, 0}, {2, 2, 2}, "cache-red");
        // Idle frames: on a cold start the world's programs are built in them.
        for (int i = 0; i < 8; ++i) scene.rt->Frame(0.02f);
        out.idle = renderer.stats();
        const std::string boxShot = (dir / (std::string(name) + "-box.png")).string();
        EXPECT_TRUE(renderer.Screenshot(boxShot));
        EXPECT_TRUE(out.box.Load(boxShot));
        // A line: the unlit program's first use.
        auto* line = scene.Object("Stroke")->AddComponent<engine::LineRenderer>();
        line->SetPositions({{-3, -3, 0}, {3, -3, 0}});
        line->SetWidth(0.6f);
        line->SetColor({0, 1, 0, 1});
        const glm::vec3 on = camera->WorldToScreenPoint({0, -3, 0});
        out.linePixel = {static_cast<int>(on.x), static_cast<int>(on.y)};
        scene.rt->Frame(0.02f);
        out.afterLine = renderer.stats();
        const std::string lineShot = (dir / (std::string(name) + "-line.png")).string();
        EXPECT_TRUE(renderer.Screenshot(lineShot));
        EXPECT_TRUE(out.boxAndLine.Load(lineShot));
        scene.rt->RemoveSystem(&renderer);
        return out;
    };
    const Run cold = run("cold");
    if (!cold.opened) GTEST_SKIP() << "no OpenGL 3.3 context";
    if (!cold.binaries) GTEST_SKIP() << "the driver offers no program binaries";
    const Run warm = run("warm");
    engine::GlProgramCache::SetFolder({});
    ASSERT_TRUE(warm.opened);

    // The interface has two programs (with and without a texture); the world
    // eight (lit, textured, outlined, pixel-lit, unlit, two for tubes, the sky).
    EXPECT_EQ(cold.idle.programsLinked, 10) << "both interface programs and every world program";
    EXPECT_EQ(cold.idle.programsFromBinaries, 0);
    EXPECT_EQ(cold.afterLine.programsLinked, 10);
    EXPECT_EQ(warm.idle.programsLinked, 3) << "the interface's two and the lit box's, nothing ahead of use";
    EXPECT_EQ(warm.idle.programsFromBinaries, 3);
    EXPECT_EQ(warm.afterLine.programsLinked, 4) << "the line's program, on its first use";
    EXPECT_EQ(warm.afterLine.programsFromBinaries, 4);

    ASSERT_EQ(warm.box.width(), cold.box.width());
    ASSERT_EQ(warm.box.height(), cold.box.height());
    for (int y = 0; y < cold.box.height(); y += 3)
        for (int x = 0; x < cold.box.width(); x += 3) {
            ASSERT_EQ(warm.box.At(x, y), cold.box.At(x, y)) << "at " << x << ", " << y;
            ASSERT_EQ(warm.boxAndLine.At(x, y), cold.boxAndLine.At(x, y)) << "at " << x << ", " << y;
        }
    EXPECT_EQ(cold.box.At(60, 100), glm::ivec3(255, 0, 0));
    EXPECT_EQ(warm.boxAndLine.At(warm.linePixel.x, warm.linePixel.y), glm::ivec3(0, 255, 0));
}

}  // namespace
