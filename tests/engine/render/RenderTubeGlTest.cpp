// Tubes drawn from their rings by the GL renderer (SDL's offscreen driver,
// EGL): the picture matches the tube's written-out mesh drawn as a plain mesh,
// while only the rings go to the GPU each frame. Skipped, with the reason,
// where no OpenGL 3.3 context can be had.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "GlDriverPin.h"
#include "PngFile.h"
#include "RenderScene.h"
#include "TempDir.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Light.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplineComponents.h"
#include "engine/spline/TubeGenerator.h"

using render_test::PngFile;
using render_test::RenderScene;

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;
const glm::vec4 kBackground{0.1f, 0.1f, 0.3f, 1.0f};

class RenderTubeGl : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        engine::RegisterTweenSplineComponents();
        renderer_ = new engine::GlRenderer();
        try {
            renderer_->Open("Headway tube tests", kWidth, kHeight);
            render_test::KeepGlDriverLoaded();
        } catch (const std::exception& e) {
            skipReason_ = new std::string(e.what());
            delete renderer_;
            renderer_ = nullptr;
        }
    }
    static void TearDownTestSuite() {
        delete renderer_;
        renderer_ = nullptr;
        delete skipReason_;
        skipReason_ = nullptr;
    }
    void SetUp() override {
        if (!renderer_) GTEST_SKIP() << "no OpenGL 3.3 context: " << (skipReason_ ? *skipReason_ : "?");
        scene = std::make_unique<RenderScene>();
        scene->rt->AddSystem(renderer_);
        // Lit from one side, so that a wrong normal shows as a wrong shade.
        engine::RenderSettings::ambientLight = glm::vec3(0.35f);
        scene->MainCamera({0, 0, -10}, kBackground);
        scene->Object("Sun")->AddComponent<engine::Light>()->direction = glm::normalize(glm::vec3(0.6f, -0.5f, 0.6f));
    }
    void TearDown() override { scene.reset(); }

    PngFile Frame() {
        scene->rt->Frame(0.02f);
        const std::string path = (dir / ("frame" + std::to_string(shots_++) + ".png")).string();
        PngFile png;
        EXPECT_TRUE(renderer_->Screenshot(path));
        EXPECT_TRUE(png.Load(path)) << path;
        return png;
    }
    engine::GlRenderer& renderer() { return *renderer_; }

    std::unique_ptr<RenderScene> scene;
    TempDir dir;

private:
    static engine::GlRenderer* renderer_;
    static std::string* skipReason_;
    int shots_ = 0;
};

engine::GlRenderer* RenderTubeGl::renderer_ = nullptr;
std::string* RenderTubeGl::skipReason_ = nullptr;

bool IsBackground(glm::ivec3 p) {
    const glm::ivec3 bg = glm::ivec3(glm::round(glm::vec3(kBackground) * 255.0f));
    const glm::ivec3 d = glm::abs(p - bg);
    return d.x <= 2 && d.y <= 2 && d.z <= 2;
}

// A wavy chain across the view, as the game draws one.
void PlaceNodes(engine::Spline& spline, float phase) {
    for (int i = 0; i < 8; ++i) {
        const float t = static_cast<float>(i) / 7.0f;
        engine::SplinePoint p({-2.6f + 5.2f * t, 1.5f * std::sin(t * 6.0f + phase), 0.0f}, 0.5f);
        p.normal = {0.0f, 0.0f, 1.0f};
        p.color = {1.0f, 0.9f - 0.5f * t, 0.5f + 0.5f * t, 1.0f};  // the colour changes along it
        spline.SetPoint(i, p);
    }
    spline.Rebuild();
}

}  // namespace

// Drawn from its rings, a tube shows what its own mesh drawn as a plain mesh
// shows, pixel for pixel but for a few edge pixels (the vertices are placed
// by the GPU instead of the CPU): the same outline, caps, taper, colours and
// shading. As it moves, only its rings are sent again, never its mesh nor the
// shape of its vertices, and nothing writes its mesh out. A tube the ring
// programs do not draw (double-sided) goes as its mesh, with the same picture.
TEST_F(RenderTubeGl, ATubeDrawnFromItsRingsLooksLikeItsMesh) {
    struct Case {
        const char* name;
        engine::TubeGenerator::Cap cap;
        float outline;
        float taper;
        bool doubleSided;
        glm::vec3 copyAt;  // not zero: a live copy of the renderer there draws the tube instead
    };
    const Case cases[] = {
        {"roundCapsInkedAndTapered", engine::TubeGenerator::Cap::Round, 0.3f, 0.4f, false, {}},
        {"flatCapsPlain", engine::TubeGenerator::Cap::Flat, 0.0f, 0.0f, false, {}},
        {"aLiveCopyElsewhere", engine::TubeGenerator::Cap::Round, 0.3f, 0.4f, false, {0.5f, -2.0f, 1.0f}},
        {"doubleSidedAsItsMesh", engine::TubeGenerator::Cap::Round, 0.0f, 0.4f, true, {}},
    };
    RenderScene::Paint("tube-ink", {0.9f, 0.8f, 0.7f, 1.0f});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::GameObject* chain = scene->Object("Chain");
        auto* spline = chain->AddComponent<engine::Spline>();
        spline->SetType(engine::Spline::Type::BSpline);
        spline->SetSampleRate(4);
        auto* r = chain->AddComponent<engine::MeshRenderer>();
        r->SetSharedMaterial(engine::Materials::Get("tube-ink"));
        r->outline = c.outline;
        r->outlineShade = 0.3f;
        r->doubleSided = c.doubleSided;
        auto* tube = chain->AddComponent<engine::TubeGenerator>();
        tube->sides = 12;
        tube->cap = c.cap;
        tube->taper = c.taper;
        tube->taperLength = 1.2f;
        PlaceNodes(*spline, 0.0f);
        engine::MeshRenderer* drawn = r;
        engine::GameObject* copy = nullptr;
        if (c.copyAt != glm::vec3(0.0f)) {
            copy = scene->Object("Copy", c.copyAt);
            drawn = copy->AddComponent<engine::MeshRenderer>();
            drawn->CopyLiveState(*r);
            drawn->SetSharedMaterial(r->sharedMaterial());
            r->SetEnabled(false);
        }
        const bool fromRings = !c.doubleSided;
        ASSERT_EQ(drawn->tube() != nullptr, true) << "the renderer does not draw the tube";

        uint64_t shapes = 0;
        for (int move = 0; move < 3; ++move) {
            SCOPED_TRACE(testing::Message() << "move " << move);
            PlaceNodes(*spline, 0.8f * static_cast<float>(move));
            const engine::GlRenderer::Stats before = renderer().stats();
            const uint64_t bakes = tube->rings()->bakes();
            const PngFile rings = Frame();
            const engine::GlRenderer::Stats after = renderer().stats();
            if (fromRings) {
                EXPECT_EQ(after.tubeRingUploads, before.tubeRingUploads + 1);
                EXPECT_EQ(after.meshUploads, before.meshUploads) << "the tube went as a mesh";
                EXPECT_EQ(tube->rings()->bakes(), bakes) << "drawing wrote the mesh out";
                if (move == 0) shapes = after.tubeShapeUploads;
                EXPECT_EQ(after.tubeShapeUploads, shapes) << "the shape was sent again though only the rings moved";
            } else {
                EXPECT_EQ(after.tubeRingUploads, before.tubeRingUploads);
                EXPECT_EQ(after.meshUploads, before.meshUploads + 1);
            }

            // The same tube as a plain mesh: its mesh as written out, at the
            // drawn renderer's place.
            engine::GameObject* plain = scene->Object("Plain", drawn->transform().position());
            auto* reference = plain->AddComponent<engine::MeshRenderer>();
            reference->SetMesh(std::make_shared<engine::Mesh>(*tube->mesh()));
            reference->SetSharedMaterial(r->sharedMaterial());
            reference->outline = c.outline;
            reference->outlineShade = 0.3f;
            reference->doubleSided = c.doubleSided;
            drawn->SetEnabled(false);
            const PngFile mesh = Frame();
            drawn->SetEnabled(true);
            scene->rt->DestroyImmediate(plain);

            ASSERT_EQ(rings.width(), mesh.width());
            ASSERT_EQ(rings.height(), mesh.height());
            int covered = 0, differing = 0, worst = 0;
            for (int y = 0; y < rings.height(); ++y)
                for (int x = 0; x < rings.width(); ++x) {
                    const glm::ivec3 a = rings.At(x, y), b = mesh.At(x, y);
                    if (!IsBackground(a) || !IsBackground(b)) ++covered;
                    const glm::ivec3 d = glm::abs(a - b);
                    const int most = std::max(d.x, std::max(d.y, d.z));
                    if (most > 6) ++differing;
                    worst = std::max(worst, most);
                }
            EXPECT_GT(covered, 8000) << "the tube hardly shows";
            EXPECT_LE(differing, covered / 200) << "of " << covered << " pixels, " << differing
                                                << " differ (by up to " << worst << ")";
        }
        if (copy) scene->rt->DestroyImmediate(copy);
        scene->rt->DestroyImmediate(chain);
        EXPECT_TRUE(scene->Messages(engine::LogLevel::Error).empty());
    }
}
