// One rendered frame of a level-like scene against a bare clear and swap, in
// an offscreen GL window of 540x960 (SDL's offscreen driver: EGL, Mesa's
// llvmpipe where there is no GPU). Both end with the same wait for the GPU
// (glFinish), so BM_RenderFrame / BM_ClearAndSwap is the cost of the scene
// over an empty frame. BM_IdealFrame draws the same triangles in one static
// buffer with one draw: BM_RenderFrame / BM_IdealFrame is the renderer's own cost.
//
// The scene is drawn as a level looks now: a sky, an inked (outlined) rope,
// two characters standing on soft shadows and a see-through bubble.
// BM_RenderFrameWithoutLook draws the older scene without them (plain
// background, plain rope, no characters, shadows or bubble), so that the
// cost of the look can be read off.
//
// HEADWAY_BENCH_FRAMES=N runs every benchmark for exactly N frames, for
// instruction counts under valgrind --tool=callgrind: two runs with different
// N give the cost of one frame as their difference over the difference in N
// (scripts/render-callgrind does that). HEADWAY_BENCH_SHOT=FOLDER saves a
// picture of each rendered scene there.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawLists.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/spline/Spline.h"
#include "engine/spline/TubeGenerator.h"

// Counts the program's own heap allocations (operator new), so that the
// frame loop can show it makes none once warm. The GL driver allocates with
// malloc and is not counted. (GCC takes the replacement's free for a
// mismatched deallocation.)
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
namespace {
std::atomic<long> g_allocations{0};
}  // namespace
void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

// The one window of the run; null (with the reason) where GL is missing.
engine::GlRenderer* Renderer(std::string& why) {
    static std::unique_ptr<engine::GlRenderer> renderer;
    static std::string failure;
    static bool tried = false;
    if (!tried) {
        tried = true;
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        engine::Log::SetConsoleEnabled(false);
        renderer = std::make_unique<engine::GlRenderer>();
        try {
            renderer->Open("render bench", kWidth, kHeight);
            renderer->SetVsync(false);
        } catch (const std::exception& e) {
            failure = e.what();
            renderer.reset();
        }
    }
    why = failure;
    return renderer.get();
}

uint32_t g_seed = 12345;
float Random01() {
    g_seed = g_seed * 1664525u + 1013904223u;
    return static_cast<float>(g_seed >> 8) / static_cast<float>(1u << 24);
}

void MainCamera(engine::Runtime& rt) {
    engine::GameObject* o = rt.CreateObject("Main Camera");
    o->SetTag("MainCamera");
    o->transform().SetLocalPosition({0, 8, -21.6f});  // about 14 units across at z = 0
    o->AddComponent<engine::Camera>()->backgroundColor = {0.98f, 0.86f, 0.72f, 1};
}

void Shape(engine::Runtime& rt, const char* shape, glm::vec3 at, glm::vec3 size, glm::vec3 euler, const char* material) {
    engine::GameObject* o = rt.CreateObject(shape);
    o->SetActive(false);
    o->transform().SetLocalPosition(at);
    o->transform().SetLocalEulerAngles(euler);
    auto* r = o->AddComponent<engine::MeshRenderer>();
    r->meshShape.shape = shape;
    r->meshShape.size = size;
    r->materialName = material;
    o->SetActive(true);
}

// A drawn chain as the game draws one: a spline through 14 nodes on a wavy
// curve, 3 samples a segment (40 rings), and its tube of 25 sides with round
// caps, the inked outline and the thinner tips. Every frame the nodes move
// and the spline is rebuilt, as the chain's player does after a physics step;
// the tube follows through the spline's rebuild listener.
struct Tube {
    static constexpr int kNodes = 14;
    static constexpr int kSamplesPerSegment = 3;
    static constexpr int kSides = 25;
    engine::Spline* spline = nullptr;

    void Create(engine::Runtime& rt) {
        engine::GameObject* rope = rt.CreateObject("Rope");
        spline = rope->AddComponent<engine::Spline>();
        spline->SetType(engine::Spline::Type::BSpline);
        spline->SetSampleRate(kSamplesPerSegment);
        auto* r = rope->AddComponent<engine::MeshRenderer>();
        r->SetSharedMaterial(engine::Materials::Get("bench-rope"));
        r->outline = 0.3f;
        r->outlineShade = 0.3f;
        auto* tube = rope->AddComponent<engine::TubeGenerator>();
        tube->sides = kSides;
        tube->size = 1.0f;
        tube->cap = engine::TubeGenerator::Cap::Round;
        tube->taper = 0.4f;
        tube->taperLength = 1.2f;
        Move(0.0f);
    }

    // The nodes moved: their points go where they are and the curve is rebuilt.
    void Move(float phase) {
        for (int i = 0; i < kNodes; ++i) {
            const float t = static_cast<float>(i) / (kNodes - 1);
            engine::SplinePoint p({-4.0f + 8.0f * t, 11.0f + 0.8f * std::sin(t * 9.0f + phase), 0.0f}, 0.15f);
            p.normal = {0.0f, 0.0f, 1.0f};
            spline->SetPoint(i, p);
        }
        spline->Rebuild();
    }
};

// Platforms, walls, crates and barrels, a drawn chain, a sun; fog and soft ambient.
void LevelScene(engine::Runtime& rt, Tube& tube) {
    engine::RenderSettings::Reset();
    engine::RenderSettings::fog = true;
    engine::RenderSettings::fogColor = {0.98f, 0.86f, 0.72f};
    engine::RenderSettings::fogStartDistance = 20.0f;
    engine::RenderSettings::fogEndDistance = 80.0f;
    engine::RenderSettings::ambientLight = {0.55f, 0.5f, 0.5f};
    engine::Materials::Get("bench-ground")->SetColor("_Color", {0.35f, 0.3f, 0.4f, 1});
    engine::Materials::Get("bench-crate")->SetColor("_Color", {0.85f, 0.55f, 0.3f, 1});
    engine::Materials::Get("bench-barrel")->SetColor("_Color", {0.3f, 0.6f, 0.85f, 1});
    engine::Materials::Get("bench-rope")->SetColor("_Color", {0.9f, 0.85f, 0.7f, 1});

    MainCamera(rt);
    rt.CreateObject("Sun")->AddComponent<engine::Light>()->direction = glm::normalize(glm::vec3(0.4f, -0.8f, 0.5f));
    Shape(rt, "box", {0, -1, 0}, {14, 1.5f, 2}, {0, 0, 0}, "bench-ground");
    Shape(rt, "box", {-6.5f, 6, 0}, {1, 12, 2}, {0, 0, 0}, "bench-ground");
    Shape(rt, "box", {6.5f, 6, 0}, {1, 12, 2}, {0, 0, 0}, "bench-ground");
    Shape(rt, "box", {-2.5f, 5, 0}, {4, 0.5f, 1.5f}, {0, 0, -8}, "bench-ground");
    Shape(rt, "box", {3, 8, 0}, {3.5f, 0.5f, 1.5f}, {0, 0, 12}, "bench-ground");
    Shape(rt, "box", {-3, 0.6f, 0}, {1.2f, 1.2f, 1.2f}, {0, 0, 0}, "bench-crate");
    Shape(rt, "box", {-1.6f, 0.6f, 0}, {1.2f, 1.2f, 1.2f}, {0, 0, 5}, "bench-crate");
    Shape(rt, "box", {-2.3f, 1.8f, 0}, {1.2f, 1.2f, 1.2f}, {0, 0, -4}, "bench-crate");
    Shape(rt, "cylinder", {2, 0.75f, 0}, {1.2f, 1.5f, 1.2f}, {90, 0, 0}, "bench-barrel");
    Shape(rt, "cylinder", {3.5f, 0.75f, 0}, {1.2f, 1.5f, 1.2f}, {90, 0, 0}, "bench-barrel");
    Shape(rt, "cylinder", {2.75f, 2.0f, 0}, {1.2f, 1.5f, 1.2f}, {90, 0, 0}, "bench-barrel");
    Shape(rt, "cylinder", {0, 14, 0}, {0.6f, 0.6f, 0.6f}, {90, 0, 0}, "bench-barrel");

    tube.Create(rt);

    // A few bursts of particles.
    auto& billboards = engine::DrawLists::Billboards();
    billboards.clear();
    for (int i = 0; i < 300; ++i) {
        const glm::vec3 burst{-4.0f + 4.0f * static_cast<float>(i % 3), 3.0f + 3.0f * static_cast<float>(i % 2), -0.5f};
        billboards.push_back({burst + glm::vec3(Random01() * 3 - 1.5f, Random01() * 3 - 1.5f, 0), 0.1f + 0.2f * Random01(),
                              Random01() * 3.0f, {1.0f, 0.8f * Random01() + 0.2f, 0.3f, 0.4f + 0.6f * Random01()}});
    }

    // The interface: a top bar, buttons with an icon, stars, a progress bar.
    auto icon = std::make_shared<engine::Image>();
    icon->width = icon->height = 64;
    icon->rgba.resize(64 * 64 * 4);
    for (int p = 0; p < 64 * 64; ++p) {
        const int x = p % 64 - 32, y = p / 64 - 32;
        const bool inside = x * x + y * y < 30 * 30;
        icon->rgba[p * 4 + 0] = 255;
        icon->rgba[p * 4 + 1] = static_cast<uint8_t>(128 + y * 2);
        icon->rgba[p * 4 + 2] = 64;
        icon->rgba[p * 4 + 3] = inside ? 255 : 0;
    }
    auto& ui = engine::DrawLists::Ui();
    ui.clear();
    ui.push_back({{0, 0, 540, 90}, {0.1f, 0.1f, 0.15f, 0.6f}});
    for (int i = 0; i < 4; ++i) ui.push_back({{20.0f + 70.0f * i, 15, 60, 60}, glm::vec4(1.0f), icon});
    for (int i = 0; i < 3; ++i) ui.push_back({{380.0f + 50.0f * i, 25, 40, 40}, {1, 0.85f, 0.2f, 1}, icon});
    ui.push_back({{20, 880, 500, 24}, {0.2f, 0.2f, 0.2f, 0.7f}});
    ui.push_back({{24, 884, 320, 16}, {0.3f, 0.8f, 0.4f, 1}});
    for (int i = 0; i < 11; ++i)
        ui.push_back({{30.0f + 45.0f * i, 820, 36, 36}, {1, 1, 1, 0.9f}, i % 2 ? icon : nullptr});
}

engine::GameObject* Part(engine::Runtime& rt, engine::Transform* parent, const char* name, const char* shape,
                         glm::vec3 size, int segments, const char* material, glm::vec3 at, glm::vec3 scale = glm::vec3(1.0f),
                         glm::vec3 euler = glm::vec3(0.0f)) {
    engine::GameObject* o = rt.CreateObject(name, parent);
    o->SetActive(false);
    o->transform().SetLocalPosition(at);
    o->transform().SetLocalScale(scale);
    o->transform().SetLocalEulerAngles(euler);
    if (shape) {
        auto* r = o->AddComponent<engine::MeshRenderer>();
        r->meshShape.shape = shape;
        r->meshShape.size = size;
        r->meshShape.segments = segments;
        r->materialName = material;
    }
    o->SetActive(true);
    return o;
}

// A character as the body templates build one: a capsule body with arms and
// hands, a round head with eyes and a mouth, and under its feet a flattened
// see-through sphere for its soft shadow.
void Character(engine::Runtime& rt, glm::vec3 at, float turn, const char* body, const char* head) {
    engine::GameObject* root = Part(rt, nullptr, "Body", nullptr, {}, 0, nullptr, at, glm::vec3(1.0f), {0, 0, turn});
    engine::Transform* t = &root->transform();
    Part(rt, t, "Torso", "capsule", {0.8f, 1.62f, 0.8f}, 24, body, {0, 0.81f, 0});
    Part(rt, t, "ArmLeft", "capsule", {0.18f, 0.7f, 0.18f}, 24, body, {-0.5f, 1.53f, 0});
    Part(rt, t, "ArmRight", "capsule", {0.18f, 0.7f, 0.18f}, 24, body, {0.5f, 1.53f, 0});
    Part(rt, t, "LeftHand", "sphere", {0.22f, 0.22f, 0.22f}, 24, body, {-0.55f, 0.99f, -0.1f});
    Part(rt, t, "RightHand", "sphere", {0.22f, 0.22f, 0.22f}, 24, body, {0.55f, 0.99f, -0.1f});
    engine::Transform* face = &Part(rt, t, "Head", "sphere", {1, 1, 1}, 24, head, {0, 2.25f, 0})->transform();
    Part(rt, face, "LeftEye", "sphere", {1, 1, 1}, 24, "bench-eye", {-0.17f, 0.12f, -0.46f}, {0.14f, 0.16f, 0.08f});
    Part(rt, face, "RightEye", "sphere", {1, 1, 1}, 24, "bench-eye", {0.17f, 0.12f, -0.46f}, {0.14f, 0.16f, 0.08f});
    Part(rt, face, "Mouth", "sphere", {1, 1, 1}, 24, "bench-eye", {0, -0.13f, -0.485f}, {0.2f, 0.07f, 0.05f});
    Part(rt, t, "Shadow", "sphere", {1, 1, 1}, 20, "bench-shadow", {0, 0.02f, 0.05f}, {0.95f, 0.12f, 0.7f});
}

// The anti-gravity bubble as its template builds it: a see-through sphere
// round a fan, with a flat shadow disc behind it and a shine in front.
void Bubble(engine::Runtime& rt, glm::vec3 at) {
    engine::Transform* t = &Part(rt, nullptr, "Bubble", "sphere", {1.3f, 1.3f, 1.3f}, 24, "bench-bubble", at)->transform();
    Part(rt, t, "Hub", "cylinder", {0.3f, 0.1f, 0.3f}, 16, "bench-chain", {0, 0, -0.66f}, glm::vec3(1.0f), {90, 0, 0});
    engine::Transform* fan =
        &Part(rt, t, "Fan", "box", {1.1f, 0.16f, 0.04f}, 24, "bench-chain", {0, 0, -0.7f})->transform();
    Part(rt, fan, "Blade", "box", {1.1f, 0.16f, 0.04f}, 24, "bench-chain", {0, 0, 0}, glm::vec3(1.0f), {0, 0, 90});
    Part(rt, t, "Rim", "sphere", {1.42f, 1.42f, 1.42f}, 24, "bench-shadow", {0, 0, 0.7f}, {1, 1, 0});
    Part(rt, t, "Shine", "sphere", {1, 1, 1}, 12, "bench-mark", {-0.3f, 0.34f, -0.62f}, {0.22f, 0.13f, 0.05f},
         {0, 0, 35});
}

// What a level draws now on top of the older scene, as the game makes it: the
// palette's sky over the background, the drawn line inked (the outline the
// rope spawner gives its tube), characters on soft shadows and a bubble.
void AddLevelLook(engine::Runtime& rt) {
    engine::Materials::Get("bench-body")->SetColor("_Color", {0.35f, 0.75f, 0.4f, 1});
    engine::Materials::Get("bench-body2")->SetColor("_Color", {0.85f, 0.45f, 0.7f, 1});
    engine::Materials::Get("bench-head")->SetColor("_Color", {0.6f, 0.9f, 0.5f, 1});
    engine::Materials::Get("bench-head2")->SetColor("_Color", {0.95f, 0.6f, 0.8f, 1});
    engine::Materials::Get("bench-eye")->SetColor("_Color", {0.1f, 0.1f, 0.15f, 1});
    engine::Materials::Get("bench-chain")->SetColor("_Color", {0.2f, 0.2f, 0.28f, 1});
    engine::Materials::Get("bench-mark")->SetColor("_Color", {0.98f, 0.98f, 1, 1});
    engine::Materials::Get("bench-shadow")->SetColor("_Color", {0.12f, 0.08f, 0.2f, 0.22f});
    engine::Materials::Get("bench-bubble")->SetColor("_Color", {0.55f, 0.85f, 1, 0.38f});
    if (engine::Camera* camera = engine::Camera::main()) camera->backgroundTopColor = {0.86f, 0.84f, 0.96f, 1};
    if (engine::GameObject* rope = rt.Find("Rope"))
        if (auto* r = rope->GetComponent<engine::MeshRenderer>()) {
            r->outline = 0.3f;
            r->outlineShade = 0.3f;
        }
    Character(rt, {-4.9f, -0.25f, 0}, 0.0f, "bench-body", "bench-head");
    Character(rt, {3.05f, 8.3f, 0}, 12.0f, "bench-body2", "bench-head2");
    Bubble(rt, {4.6f, 4.2f, 0});
}

// The frames every benchmark runs when HEADWAY_BENCH_FRAMES is set; 0 (let
// the library decide) otherwise.
int FixedFrames() {
    const char* n = std::getenv("HEADWAY_BENCH_FRAMES");
    return n ? std::max(0, std::atoi(n)) : 0;
}

void RenderFrame(benchmark::State& state, bool look) {
    std::string why;
    engine::GlRenderer* renderer = Renderer(why);
    if (!renderer) {
        state.SkipWithError(("no OpenGL 3.3 context: " + why).c_str());
        return;
    }
    {
        engine::Runtime rt;
        Tube tube;
        LevelScene(rt, tube);
        if (look) AddLevelLook(rt);
        float phase = 0.0f;
        for (int warm = 0; warm < 3; ++warm) renderer->Draw();
        // HEADWAY_BENCH_SHOT=FOLDER: a picture of each scene drawn, to see what is measured.
        if (const char* folder = std::getenv("HEADWAY_BENCH_SHOT"))
            renderer->Screenshot(std::string(folder) + (look ? "/BM_RenderFrame.png" : "/BM_RenderFrameWithoutLook.png"));
        const long before = g_allocations.load();
        for (auto _ : state) {
            // The rope moved this step: its nodes, curve and tube follow.
            tube.Move(phase += 0.05f);
            renderer->Draw();
            renderer->Finish();
        }
        const long allocations = g_allocations.load() - before;
        state.counters["draw_calls"] = renderer->stats().drawCalls;
        // Over all the timed frames together.
        state.counters["heap_allocations"] = static_cast<double>(allocations);
    }
    engine::DrawLists::Clear();
}
void BM_RenderFrame(benchmark::State& state) { RenderFrame(state, true); }
void BM_RenderFrameWithoutLook(benchmark::State& state) { RenderFrame(state, false); }

void BM_ClearAndSwap(benchmark::State& state) {
    std::string why;
    engine::GlRenderer* renderer = Renderer(why);
    if (!renderer) {
        state.SkipWithError(("no OpenGL 3.3 context: " + why).c_str());
        return;
    }
    engine::DrawLists::Clear();
    engine::Runtime rt;
    MainCamera(rt);  // nothing to draw: the background clear and the swap
    for (auto _ : state) {
        renderer->Draw();
        renderer->Finish();
    }
}

// The ideal frame: the floor under the level-like frame. The same triangles
// the renderer rasterises (the sky's quad, the meshes with the faces the
// renderer keeps: a one-sided mesh's back faces are culled, a double-sided
// one shows both; the rope tube, billboards and interface quads), taken from
// the same scene and moved to clip space once, in one static buffer, drawn by
// one draw of a pass-through program (no light, no fog, no texture) with no
// blending and no face culling left for the GPU, then the swap. What a
// rendered frame costs beyond this is the renderer's own doing.
GLuint CompileIdealProgram() {
    const char* vs = "#version 330 core\n"
                     "layout(location = 0) in vec4 a_position;\n"
                     "layout(location = 1) in vec4 a_color;\n"
                     "out vec4 v_color;\n"
                     "void main() { gl_Position = a_position; v_color = a_color; }\n";
    const char* fs = "#version 330 core\n"
                     "in vec4 v_color;\n"
                     "out vec4 o_color;\n"
                     "void main() { o_color = v_color; }\n";
    auto stage = [](GLenum kind, const char* source) {
        const GLuint s = glCreateShader(kind);
        glShaderSource(s, 1, &source, nullptr);
        glCompileShader(s);
        return s;
    };
    const GLuint program = glCreateProgram();
    const GLuint v = stage(GL_VERTEX_SHADER, vs), f = stage(GL_FRAGMENT_SHADER, fs);
    glAttachShader(program, v);
    glAttachShader(program, f);
    glLinkProgram(program);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    return linked ? program : 0;
}

struct IdealVertex {
    glm::vec4 position;  // clip space
    glm::vec4 color;
};

// Twice the signed area of a clip-space triangle on screen (after the
// divide): positive where its corners run counter-clockwise.
float ScreenArea(const glm::vec4& a, const glm::vec4& b, const glm::vec4& c) {
    const glm::vec2 p = glm::vec2(a) / a.w, q = glm::vec2(b) / b.w, r = glm::vec2(c) / c.w;
    return (q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y);
}

std::vector<IdealVertex> IdealTriangles(engine::Runtime& rt) {
    std::vector<IdealVertex> out;
    const engine::Camera* camera = engine::Camera::main();
    const glm::mat4 vp = camera ? camera->drawViewProjectionMatrix() : glm::mat4(1.0f);
    if (camera && camera->backgroundTopColor.a > 0.0f) {
        // The sky: one quad over the whole screen, behind everything.
        const glm::vec4 top(glm::vec3(camera->backgroundTopColor), 1.0f), bottom(glm::vec3(camera->backgroundColor), 1.0f);
        const IdealVertex c[4] = {{{-1, 1, 0.999f, 1}, top},
                                  {{1, 1, 0.999f, 1}, top},
                                  {{1, -1, 0.999f, 1}, bottom},
                                  {{-1, -1, 0.999f, 1}, bottom}};
        for (int k : {0, 1, 2, 0, 2, 3}) out.push_back(c[k]);
    }
    for (const engine::MeshRenderer* r : rt.FindAll<engine::MeshRenderer>()) {
        if (!r->isActiveAndEnabled() || !r->mesh()) continue;
        const engine::Mesh& m = *r->mesh();
        const glm::mat4 model = r->transform().localToWorldMatrix();
        const glm::mat4 mvp = vp * model;
        const glm::vec4 color = r->sharedMaterial() ? r->sharedMaterial()->color() : glm::vec4(1.0f);
        if (color.a <= 0.0f) continue;
        // The renderer's fronts turn clockwise on screen, counter-clockwise
        // under a mirroring scale.
        const bool mirrored = glm::determinant(glm::mat3(model)) < 0.0f;
        for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
            const glm::vec4 a = mvp * glm::vec4(m.positions[m.indices[i]], 1.0f);
            const glm::vec4 b = mvp * glm::vec4(m.positions[m.indices[i + 1]], 1.0f);
            const glm::vec4 c = mvp * glm::vec4(m.positions[m.indices[i + 2]], 1.0f);
            if (!r->doubleSided && (ScreenArea(a, b, c) > 0.0f) != mirrored) continue;
            out.insert(out.end(), {{a, color}, {b, color}, {c, color}});
        }
    }
    const glm::mat4 view = camera ? camera->worldToCameraMatrix() : glm::mat4(1.0f);
    const glm::vec3 right(view[0][0], view[1][0], view[2][0]), up(view[0][1], view[1][1], view[2][1]);
    for (const engine::Billboard& b : engine::DrawLists::Billboards()) {
        const glm::vec3 x = right * (0.5f * b.size), y = up * (0.5f * b.size);
        const glm::vec3 c[4] = {b.position - x - y, b.position + x - y, b.position + x + y, b.position - x + y};
        for (int k : {0, 1, 2, 0, 2, 3}) out.push_back({vp * glm::vec4(c[k], 1.0f), b.color});
    }
    for (const engine::UiQuad& q : engine::DrawLists::Ui()) {
        // In front of everything, as the interface is drawn over the scene.
        auto ndc = [](float px, float py) {
            return glm::vec4(2.0f * px / kWidth - 1.0f, 1.0f - 2.0f * py / kHeight, -0.999f, 1.0f);
        };
        const glm::vec4 c[4] = {ndc(q.rect.x, q.rect.y), ndc(q.rect.x + q.rect.z, q.rect.y),
                                ndc(q.rect.x + q.rect.z, q.rect.y + q.rect.w), ndc(q.rect.x, q.rect.y + q.rect.w)};
        for (int k : {0, 1, 2, 0, 2, 3}) out.push_back({c[k], q.color});
    }
    return out;
}

void BM_IdealFrame(benchmark::State& state) {
    std::string why;
    engine::GlRenderer* renderer = Renderer(why);
    if (!renderer) {
        state.SkipWithError(("no OpenGL 3.3 context: " + why).c_str());
        return;
    }
    {
        engine::Runtime rt;
        Tube tube;
        LevelScene(rt, tube);
        AddLevelLook(rt);
        renderer->Draw();  // the renderers' meshes are made
        renderer->Finish();
        const std::vector<IdealVertex> vertices = IdealTriangles(rt);
        const GLuint program = CompileIdealProgram();
        if (!program) {
            state.SkipWithError("the ideal frame's program does not link");
            return;
        }
        GLuint vao = 0, vbo = 0;
        glGenVertexArrays(1, &vao);
        glBindVertexArray(vao);
        glGenBuffers(1, &vbo);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(IdealVertex)), vertices.data(),
                     GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(IdealVertex), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(IdealVertex),
                              reinterpret_cast<const void*>(offsetof(IdealVertex, color)));
        glUseProgram(program);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        SDL_Window* window = SDL_GL_GetCurrentWindow();
        for (auto _ : state) {
            glClearColor(0.98f, 0.86f, 0.72f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
            SDL_GL_SwapWindow(window);
            glFinish();
        }
        state.counters["triangles"] = static_cast<double>(vertices.size() / 3);
        glBindVertexArray(0);
        glUseProgram(0);
        glDeleteBuffers(1, &vbo);
        glDeleteVertexArrays(1, &vao);
        glDeleteProgram(program);
    }
    engine::DrawLists::Clear();
}

}  // namespace

int main(int argc, char** argv) {
    const int frames = FixedFrames();
    for (auto [name, run] : {std::pair{"BM_RenderFrame", &BM_RenderFrame},
                             std::pair{"BM_RenderFrameWithoutLook", &BM_RenderFrameWithoutLook},
                             std::pair{"BM_ClearAndSwap", &BM_ClearAndSwap}, std::pair{"BM_IdealFrame", &BM_IdealFrame}}) {
        benchmark::internal::Benchmark* b = benchmark::RegisterBenchmark(name, run)->Unit(benchmark::kMicrosecond);
        if (frames > 0) b->Iterations(frames);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
