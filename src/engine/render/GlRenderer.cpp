#include "engine/render/GlRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>
#include <glm/gtc/type_ptr.hpp>
#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/StartupTimeline.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/ColorVertex.h"
#include "engine/render/DrawLists.h"
#include "engine/render/FacingQuads.h"
#include "engine/render/GlMeshCache.h"
#include "engine/render/GlProgram.h"
#include "engine/render/GlProgramCache.h"
#include "engine/render/GlQuadBatch.h"
#include "engine/render/GlShaders.h"
#include "engine/render/GlTextureCache.h"
#include "engine/render/GlTubeCache.h"
#include "engine/render/GlWindow.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PngWriter.h"
#include "engine/render/RenderList.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TrailRenderer.h"

namespace engine {
namespace {

constexpr int kMaxLights = 4;
constexpr uint64_t kSweepEvery = 120;  // frames between frees of dead meshes and images
constexpr GLint kRingsUnit = 1;        // the texture unit of a tube's rings

struct UiVertex {
    glm::vec2 position;  // window pixels, origin top left
    glm::vec2 uv;
    glm::vec4 color;
};

int FogModeIndex() {
    if (!RenderSettings::fog) return 0;
    switch (RenderSettings::fogMode) {
        case FogMode::Linear: return 1;
        case FogMode::Exponential: return 2;
        case FogMode::ExponentialSquared: return 3;
    }
    return 0;
}

}  // namespace

struct GlRenderer::Impl {
    // A program drawing in the world, with the locations of its uniforms
    // (-1 for those it does not use).
    struct WorldProgram {
        GlProgram program;
        GLint viewProjection = -1, eye = -1, fogMode = -1, fogColor = -1, fogParams = -1, ambient = -1,
              lightCount = -1, lightDirection = -1, lightColor = -1, model = -1, normalMatrix = -1, color = -1,
              texture = -1, flatNormals = -1, outline = -1, rings = -1;
        uint64_t preparedFrame = 0;  // the frame its scene uniforms were set for
        // The sources, until the program is built: on its first use, or in
        // the frames after the first one (BuildOneWaiting), so that the first
        // frame, which needs only the interface's program, is on screen sooner.
        std::string name, vertexSource, fragmentSource;
        // Its binary was kept by an earlier run: linking it takes under a
        // millisecond, so it waits for its first use, and a scene that never
        // draws with it never holds it (each linked program holds a
        // megabyte or so of the driver's memory).
        bool kept = false;
        int* linked = nullptr;        // the renderer's counts
        int* fromBinaries = nullptr;

        void Prepare(std::string programName, std::string vertex, std::string fragment);
        bool built() const { return program.id() != 0; }
        void EnsureBuilt();
    };
    // Consecutive interface quads drawn together: plain ones (texture 0)
    // without a texture read, opaque ones without blending.
    struct UiRun {
        GLuint texture;
        bool blended;
        size_t first;
        size_t count;
    };
    struct BlendedMesh {
        const MeshRenderer* renderer;
        glm::vec4 color;
        float distance;
    };
    // What every world program of a frame shares.
    struct Scene {
        glm::mat4 viewProjection{1.0f};
        glm::vec3 eye{0.0f};
        int lights = 0;
        glm::vec3 lightDirections[kMaxLights];
        glm::vec3 lightColors[kMaxLights];
    };

    GlWindow window;
    WorldProgram vertexLit, vertexLitTextured, vertexLitOutlined, pixelLit, unlit;
    WorldProgram tubeLit, tubeOutlined;  // vertex-lit, placing a tube's vertices on its rings
    WorldProgram sky;
    GLint skyTop = -1, skyBottom = -1;  // once built
    GlProgram ui, uiPlain;
    GLint uiScreen = -1, uiTexture = -1, uiPlainScreen = -1;
    const WorldProgram* current = nullptr;
    Scene scene;
    // GL state as last set this frame, so that draws change only what differs
    // (every change costs a software rasteriser a state check).
    enum class Faces { Unknown, Both, Front, FrontMirrored };
    Faces faces = Faces::Unknown;
    bool constantUv = false;     // the generic uv is (0, 0)
    bool constantColor = false;  // the generic colour is white
    GlMeshCache meshes;
    GlTubeCache tubes;
    GlTextureCache textures;
    GlQuadBatch worldBatch;  // ribbons, then billboards
    GlQuadBatch uiBatch;
    GLuint emptyVao = 0;  // for the sky, whose vertex shader makes its corners
    Stats stats;
    uint64_t frames = 0;  // rendered, screenshots included

    // Reused every frame.
    std::vector<ColorVertex> worldQuads;
    std::vector<FacingQuads::RibbonPoint> ribbon;
    std::vector<UiVertex> uiQuads;
    std::vector<UiRun> uiRuns;
    std::vector<BlendedMesh> blended;
    std::vector<uint8_t> pixels, rgb;

    void CreateResources();
    void ReleaseResources();
    // Builds one world program not yet built, if any.
    void BuildOneWaiting();
    void Render();
    // Makes `p` current, with this frame's scene uniforms.
    void Use(WorldProgram& p);
    void SetFaces(Faces f);
    void DrawWorld(const Camera& camera);
    // Sets the program's model and normal matrices and its colour; returns
    // the model's determinant (negative for a mirroring scale).
    float SetModel(WorldProgram& p, const glm::mat4& model, const glm::vec4& color);
    void DrawMesh(const MeshRenderer& r, const glm::vec4& color);
    // False for a tube the tube programs cannot draw (textured, double-sided).
    bool DrawTube(const MeshRenderer& r, const std::shared_ptr<TubeRings>& tube, const glm::vec4& color);
    void AppendLine(const LineRenderer& line, const glm::vec3& eye);
    void AppendTrail(const TrailRenderer& trail, const glm::vec3& eye);
    void DrawUi(glm::ivec2 windowSize);
    void DrawSky(const Camera& camera);
};

void GlRenderer::Impl::WorldProgram::Prepare(std::string programName, std::string vertex, std::string fragment) {
    program.Release();
    name = std::move(programName);
    vertexSource = std::move(vertex);
    fragmentSource = std::move(fragment);
    kept = GlProgramCache::Has(vertexSource, fragmentSource);
}

void GlRenderer::Impl::WorldProgram::EnsureBuilt() {
    if (built()) return;
    program.Build(name, vertexSource, fragmentSource);
    ++*linked;
    if (program.fromBinary()) ++*fromBinaries;
    vertexSource.clear();
    fragmentSource.clear();
    viewProjection = program.Uniform("u_viewProjection");
    eye = program.Uniform("u_eye");
    fogMode = program.Uniform("u_fogMode");
    fogColor = program.Uniform("u_fogColor");
    fogParams = program.Uniform("u_fogParams");
    ambient = program.Uniform("u_ambient");
    lightCount = program.Uniform("u_lightCount");
    lightDirection = program.Uniform("u_lightDirection");
    lightColor = program.Uniform("u_lightColor");
    model = program.Uniform("u_model");
    normalMatrix = program.Uniform("u_normalMatrix");
    color = program.Uniform("u_color");
    texture = program.Uniform("u_texture");
    flatNormals = program.Uniform("u_flatNormals");
    outline = program.Uniform("u_outline");
    rings = program.Uniform("u_rings");
    program.Use();
    if (texture >= 0) glUniform1i(texture, 0);
    if (rings >= 0) glUniform1i(rings, kRingsUnit);
    preparedFrame = 0;
}

void GlRenderer::Impl::CreateResources() {
    using namespace gl_shaders;
    const std::string version = kVersion;
    const std::string textured = version + "#define TEXTURED 1\n";
    const std::string outlined = version + "#define OUTLINE 1\n";
    vertexLit.Prepare("vertex-lit", version + kFog + kLight + kVertexLitVertex, version + kVertexLitFragment);
    vertexLitTextured.Prepare("textured vertex-lit", textured + kFog + kLight + kVertexLitVertex,
                              textured + kVertexLitFragment);
    vertexLitOutlined.Prepare("outlined vertex-lit", outlined + kFog + kLight + kVertexLitVertex,
                              outlined + kVertexLitFragment);
    pixelLit.Prepare("pixel-lit", version + kPixelLitVertex, version + kFog + kLight + kPixelLitFragment);
    unlit.Prepare("unlit", version + kFog + kUnlitVertex, version + kUnlitFragment);
    const std::string tube = version + "#define TUBE 1\n";
    const std::string tubeOutline = tube + "#define OUTLINE 1\n";
    tubeLit.Prepare("tube vertex-lit", tube + kFog + kLight + kVertexLitVertex, tube + kVertexLitFragment);
    tubeOutlined.Prepare("outlined tube vertex-lit", tubeOutline + kFog + kLight + kVertexLitVertex,
                         tubeOutline + kVertexLitFragment);
    sky.Prepare("sky", version + kSkyVertex, version + kUnlitFragment);
    for (WorldProgram* p : {&vertexLit, &vertexLitTextured, &vertexLitOutlined, &pixelLit, &unlit, &tubeLit, &tubeOutlined, &sky}) {
        p->linked = &stats.programsLinked;
        p->fromBinaries = &stats.programsFromBinaries;
    }
    ui.Build("interface", textured + kUiVertex, textured + kUiFragment);
    ++stats.programsLinked;
    if (ui.fromBinary()) ++stats.programsFromBinaries;
    uiScreen = ui.Uniform("u_screen");
    uiTexture = ui.Uniform("u_texture");
    ui.Use();
    glUniform1i(uiTexture, 0);
    uiPlain.Build("plain interface", version + kUiVertex, version + kUiFragment);
    ++stats.programsLinked;
    if (uiPlain.fromBinary()) ++stats.programsFromBinaries;
    uiPlainScreen = uiPlain.Uniform("u_screen");
    glUseProgram(0);

    worldBatch.Create(sizeof(ColorVertex),
                      {{GlMeshCache::kPosition, 3, GL_FLOAT, GL_FALSE, offsetof(ColorVertex, position)},
                       {GlMeshCache::kColor, 4, GL_FLOAT, GL_FALSE, offsetof(ColorVertex, color)}});
    uiBatch.Create(sizeof(UiVertex), {{GlMeshCache::kPosition, 2, GL_FLOAT, GL_FALSE, offsetof(UiVertex, position)},
                                      {GlMeshCache::kUv, 2, GL_FLOAT, GL_FALSE, offsetof(UiVertex, uv)},
                                      {GlMeshCache::kColor, 4, GL_FLOAT, GL_FALSE, offsetof(UiVertex, color)}});
    glGenVertexArrays(1, &emptyVao);
    textures.White();
}

void GlRenderer::Impl::ReleaseResources() {
    meshes.Release();
    tubes.Release();
    textures.Release();
    worldBatch.Release();
    uiBatch.Release();
    if (emptyVao) glDeleteVertexArrays(1, &emptyVao);
    emptyVao = 0;
    vertexLit.program.Release();
    vertexLitTextured.program.Release();
    vertexLitOutlined.program.Release();
    pixelLit.program.Release();
    unlit.program.Release();
    tubeLit.program.Release();
    tubeOutlined.program.Release();
    sky.program.Release();
    skyTop = skyBottom = -1;
    ui.Release();
    uiPlain.Release();
    current = nullptr;
}

void GlRenderer::Impl::Render() {
    window.MakeCurrent();
    stats.drawCalls = 0;
    stats.meshesDrawn = 0;
    ++frames;
    current = nullptr;
    faces = Faces::Unknown;
    constantUv = constantColor = false;
    const glm::ivec2 win = window.windowSize();
    const glm::ivec2 fb = window.drawableSize();
    // Keep the camera maths on the size of this window.
    if (Screen::width() != win.x || Screen::height() != win.y) Screen::Set(win.x, win.y, window.refreshRate());
    glViewport(0, 0, fb.x, fb.y);

    const Camera* camera = Camera::main();
    const glm::vec4 bg = camera ? camera->backgroundColor : glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
    glDepthMask(GL_TRUE);
    // A sky covers every pixel: only the depth needs clearing under it.
    const bool skyDrawn = camera && camera->backgroundTopColor.a > 0.0f;
    glClearColor(bg.r, bg.g, bg.b, bg.a);
    glClear(skyDrawn ? GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (skyDrawn) DrawSky(*camera);
    if (camera) DrawWorld(*camera);
    DrawUi(win);
    glBindVertexArray(0);
    stats.meshUploads = meshes.uploads();
    stats.tubeShapeUploads = tubes.shapeUploads();
    stats.tubeRingUploads = tubes.ringUploads();
    stats.textureUploads = textures.uploads();
}

void GlRenderer::Impl::BuildOneWaiting() {
    for (WorldProgram* p : {&unlit, &vertexLit, &vertexLitTextured, &vertexLitOutlined, &pixelLit, &sky, &tubeOutlined, &tubeLit})
        if (!p->built() && !p->kept) {
            p->EnsureBuilt();
            glUseProgram(0);
            current = nullptr;
            return;
        }
}

void GlRenderer::Impl::Use(WorldProgram& p) {
    if (current == &p) return;
    p.EnsureBuilt();
    current = &p;
    p.program.Use();
    if (p.preparedFrame == frames) return;
    p.preparedFrame = frames;
    glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, glm::value_ptr(scene.viewProjection));
    glUniform3fv(p.eye, 1, glm::value_ptr(scene.eye));
    glUniform1i(p.fogMode, FogModeIndex());
    glUniform3fv(p.fogColor, 1, glm::value_ptr(RenderSettings::fogColor));
    glUniform3f(p.fogParams, RenderSettings::fogStartDistance, RenderSettings::fogEndDistance, RenderSettings::fogDensity);
    if (p.ambient >= 0) {
        glUniform3fv(p.ambient, 1, glm::value_ptr(RenderSettings::ambientLight));
        glUniform1i(p.lightCount, scene.lights);
        if (scene.lights > 0) {
            glUniform3fv(p.lightDirection, scene.lights, glm::value_ptr(scene.lightDirections[0]));
            glUniform3fv(p.lightColor, scene.lights, glm::value_ptr(scene.lightColors[0]));
        }
    }
}

void GlRenderer::Impl::SetFaces(Faces f) {
    if (f == faces) return;
    if (f == Faces::Both) {
        glDisable(GL_CULL_FACE);
    } else {
        if (faces == Faces::Both || faces == Faces::Unknown) glEnable(GL_CULL_FACE);
        // Eye space is mirrored against the world (the camera looks along
        // +z), so counter-clockwise fronts turn clockwise on screen; a
        // mirroring scale turns them back.
        glFrontFace(f == Faces::FrontMirrored ? GL_CCW : GL_CW);
    }
    faces = f;
}

void GlRenderer::Impl::DrawWorld(const Camera& camera) {
    scene.viewProjection = camera.drawViewProjectionMatrix();
    scene.eye = camera.viewPosition();
    const glm::vec3 eye = scene.eye;
    const glm::quat turn = camera.transform().rotation();
    scene.lights = 0;
    for (const Light* l : RenderList<Light>::All()) {
        if (scene.lights == kMaxLights) break;
        if (!l->isActiveAndEnabled()) continue;
        scene.lightDirections[scene.lights] = l->worldDirection();
        scene.lightColors[scene.lights] = l->color * l->intensity;
        ++scene.lights;
    }

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glCullFace(GL_BACK);
    glActiveTexture(GL_TEXTURE0);

    // Opaque meshes; those with a see-through colour wait for the blended pass.
    blended.clear();
    for (const MeshRenderer* r : RenderList<MeshRenderer>::All()) {
        if (!r->isActiveAndEnabled() || !r->hasMesh()) continue;
        const Material* m = r->sharedMaterial().get();
        const glm::vec4 color = m ? m->color() : glm::vec4(1.0f);
        if (color.a <= 0.0f) continue;
        if (color.a < 1.0f) {
            blended.push_back({r, color, glm::distance(eye, r->transform().position())});
            continue;
        }
        DrawMesh(*r, color);
    }

    // Lines and trails, then the particles, in one buffer.
    worldQuads.clear();
    for (const LineRenderer* l : RenderList<LineRenderer>::All())
        if (l->isActiveAndEnabled()) AppendLine(*l, eye);
    for (const TrailRenderer* t : RenderList<TrailRenderer>::All())
        if (t->isActiveAndEnabled()) AppendTrail(*t, eye);
    const size_t ribbonQuads = worldQuads.size() / 4;
    // Built here on the CPU: one instance a billboard costs llvmpipe more (its
    // draw module runs the whole vertex pipeline once an instance).
    const glm::vec3 right = turn * glm::vec3(1.0f, 0.0f, 0.0f);
    const glm::vec3 up = turn * glm::vec3(0.0f, 1.0f, 0.0f);
    for (const Billboard& b : DrawLists::Billboards())
        if (b.color.a > 0.0f && b.size > 0.0f) FacingQuads::AppendBillboard(b, right, up, worldQuads);
    const size_t totalQuads = worldQuads.size() / 4;
    worldBatch.Upload(worldQuads.data(), totalQuads);

    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    if (ribbonQuads > 0) {
        SetFaces(Faces::Both);
        Use(unlit);
        worldBatch.Draw(0, ribbonQuads);
        ++stats.drawCalls;
        constantColor = false;
    }
    if (!blended.empty()) {
        std::sort(blended.begin(), blended.end(),
                  [](const BlendedMesh& a, const BlendedMesh& b) { return a.distance > b.distance; });
        for (const BlendedMesh& b : blended) DrawMesh(*b.renderer, b.color);
    }
    if (totalQuads > ribbonQuads) {
        SetFaces(Faces::Both);
        Use(unlit);
        worldBatch.Draw(ribbonQuads, totalQuads - ribbonQuads);
        ++stats.drawCalls;
        constantColor = false;
    }
    glDepthMask(GL_TRUE);
    SetFaces(Faces::Both);
}

float GlRenderer::Impl::SetModel(WorldProgram& p, const glm::mat4& model, const glm::vec4& color) {
    glm::mat3 normalMatrix(model);
    const float det = glm::determinant(normalMatrix);
    if (std::abs(det) > 1e-12f) normalMatrix = glm::transpose(glm::inverse(normalMatrix));
    glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(model));
    glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    glUniform4fv(p.color, 1, glm::value_ptr(color));
    return det;
}

void GlRenderer::Impl::DrawMesh(const MeshRenderer& r, const glm::vec4& color) {
    if (std::shared_ptr<TubeRings> tube = r.tube(); tube && DrawTube(r, tube, color)) return;
    const GlMeshCache::Entry* e = meshes.Get(r.mesh());
    if (!e) return;
    const Material* m = r.sharedMaterial().get();
    std::shared_ptr<const Image> image = m ? m->mainTexture() : nullptr;
    // Light per vertex where the mesh has normals and shows one side; per
    // pixel for flat meshes without normals and for both sides.
    const bool perPixel = !e->hasNormals || r.doubleSided;
    const bool outlined = !perPixel && !image && r.outline > 0.0f;
    WorldProgram& p = perPixel ? pixelLit : (image ? vertexLitTextured : (outlined ? vertexLitOutlined : vertexLit));
    Use(p);
    if (outlined) glUniform2f(p.outline, std::min(r.outline, 1.0f), r.outlineShade);

    const glm::mat4 model = r.transform().localToWorldMatrix();
    const float det = SetModel(p, model, color);
    if (p.flatNormals >= 0) glUniform1i(p.flatNormals, e->hasNormals ? 0 : 1);
    if (p.texture >= 0) glBindTexture(GL_TEXTURE_2D, textures.Get(image));
    // Arrays a mesh lacks read the generic values: no uv, white.
    if (!e->hasUvs && !constantUv) glVertexAttrib2f(GlMeshCache::kUv, 0.0f, 0.0f);
    if (!e->hasColors && !constantColor) glVertexAttrib4f(GlMeshCache::kColor, 1.0f, 1.0f, 1.0f, 1.0f);
    SetFaces(r.doubleSided ? Faces::Both : (det < 0.0f ? Faces::FrontMirrored : Faces::Front));
    glBindVertexArray(e->vao);
    glDrawElements(GL_TRIANGLES, e->indexCount, GL_UNSIGNED_INT, nullptr);
    // After a draw from an array, the generic value at its place is undefined.
    constantUv = !e->hasUvs;
    constantColor = !e->hasColors;
    ++stats.drawCalls;
    ++stats.meshesDrawn;
}

bool GlRenderer::Impl::DrawTube(const MeshRenderer& r, const std::shared_ptr<TubeRings>& tube, const glm::vec4& color) {
    const Material* m = r.sharedMaterial().get();
    // Those go as their written-out mesh.
    if (r.doubleSided || (m && m->mainTexture())) return false;
    const GlTubeCache::Entry* e = tubes.Get(tube);
    if (!e) return true;
    const bool outlined = r.outline > 0.0f;
    WorldProgram& p = outlined ? tubeOutlined : tubeLit;
    Use(p);
    if (outlined) glUniform2f(p.outline, std::min(r.outline, 1.0f), r.outlineShade);

    // The rings are in the world as it was with the object at their pose; an
    // object moved since carries the tube along, as it would its mesh.
    const glm::mat4 pose = r.transform().localToWorldMatrix();
    const glm::mat4 model = pose == tube->pose() ? glm::mat4(1.0f) : pose * glm::inverse(tube->pose());
    const float det = SetModel(p, model, color);
    glActiveTexture(GL_TEXTURE0 + kRingsUnit);
    glBindTexture(GL_TEXTURE_BUFFER, e->ringTexture);
    glActiveTexture(GL_TEXTURE0);
    SetFaces(det < 0.0f ? Faces::FrontMirrored : Faces::Front);
    glBindVertexArray(e->vao);
    glDrawElements(GL_TRIANGLES, e->indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats.drawCalls;
    ++stats.meshesDrawn;
    return true;
}

void GlRenderer::Impl::AppendLine(const LineRenderer& line, const glm::vec3& eye) {
    const auto& p = line.positions();
    if (p.size() < 2) return;
    float total = 0.0f;
    for (size_t i = 1; i < p.size(); ++i) total += glm::distance(p[i - 1], p[i]);
    ribbon.clear();
    float along = 0.0f;
    for (size_t i = 0; i < p.size(); ++i) {
        if (i > 0) along += glm::distance(p[i - 1], p[i]);
        const float t = total > 1e-6f ? along / total : static_cast<float>(i) / static_cast<float>(p.size() - 1);
        ribbon.push_back({p[i], glm::mix(line.startWidth, line.endWidth, t), glm::mix(line.startColor, line.endColor, t)});
    }
    FacingQuads::AppendRibbon(ribbon.data(), ribbon.size(), line.loop, eye, worldQuads);
}

void GlRenderer::Impl::AppendTrail(const TrailRenderer& trail, const glm::vec3& eye) {
    const auto& points = trail.points();
    const double now = Time::time();
    const float life = std::max(trail.time, 1e-6f);
    ribbon.clear();
    auto add = [&](const glm::vec3& at, double age) {
        const float t = std::clamp(static_cast<float>(age) / life, 0.0f, 1.0f);
        ribbon.push_back({at, glm::mix(trail.startWidth, trail.endWidth, t), glm::mix(trail.startColor, trail.endColor, t)});
    };
    for (const TrailRenderer::Point& p : points) add(p.position, now - p.time);
    // The ribbon reaches the object itself, not only its last dropped point.
    const glm::vec3 here = trail.transform().position();
    if (trail.emitting && !points.empty() && glm::distance(points.back().position, here) > 1e-5f) add(here, 0.0);
    FacingQuads::AppendRibbon(ribbon.data(), ribbon.size(), false, eye, worldQuads);
}

void GlRenderer::Impl::DrawSky(const Camera& camera) {
    // One screen-filling triangle under everything, made by its vertex
    // shader: the colours blend down the screen in the vertices, no texture
    // read, no blending, no depth.
    const glm::vec4 bottom(glm::vec3(camera.backgroundColor), 1.0f);
    const glm::vec4 top(glm::mix(glm::vec3(camera.backgroundColor), glm::vec3(camera.backgroundTopColor),
                                 std::min(camera.backgroundTopColor.a, 1.0f)),
                        1.0f);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    SetFaces(Faces::Both);
    Use(sky);
    if (skyTop < 0) {
        skyTop = sky.program.Uniform("u_top");
        skyBottom = sky.program.Uniform("u_bottom");
    }
    glUniform4fv(skyTop, 1, glm::value_ptr(top));
    glUniform4fv(skyBottom, 1, glm::value_ptr(bottom));
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
    glDepthMask(GL_TRUE);
}

void GlRenderer::Impl::DrawUi(glm::ivec2 windowSize) {
    uiQuads.clear();
    uiRuns.clear();
    // Consecutive quads share a draw while they need the same image and the
    // same blending. Plain quads read no texture and blend only where they
    // are see-through; a textured quad always blends (its image may be).
    for (const UiQuad& q : DrawLists::Ui()) {
        if (q.rect.z == 0.0f || q.rect.w == 0.0f || q.color.a <= 0.0f) continue;
        const GLuint texture = q.image ? textures.Get(q.image) : 0;
        const bool blended = texture || q.color.a < 1.0f;
        if (uiRuns.empty() || uiRuns.back().texture != texture || uiRuns.back().blended != blended) uiRuns.push_back({texture, blended, uiQuads.size() / 4, 0});
        UiRun& run = uiRuns.back();
        ++run.count;
        const float x0 = q.rect.x, y0 = q.rect.y, x1 = q.rect.x + q.rect.z, y1 = q.rect.y + q.rect.w;
        uiQuads.push_back({{x0, y0}, {q.uv.x, q.uv.y}, q.color});
        uiQuads.push_back({{x1, y0}, {q.uv.z, q.uv.y}, q.color});
        uiQuads.push_back({{x1, y1}, {q.uv.z, q.uv.w}, q.color});
        uiQuads.push_back({{x0, y1}, {q.uv.x, q.uv.w}, q.color});
    }
    if (uiRuns.empty()) return;
    uiBatch.Upload(uiQuads.data(), uiQuads.size() / 4);
    glDisable(GL_DEPTH_TEST);
    SetFaces(Faces::Both);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    const float w = static_cast<float>(std::max(windowSize.x, 1)), h = static_cast<float>(std::max(windowSize.y, 1));
    const GlProgram* program = nullptr;
    bool blending = false;
    glDisable(GL_BLEND);
    for (const UiRun& run : uiRuns) {
        const GlProgram& p = run.texture ? ui : uiPlain;
        if (program != &p) {
            p.Use();
            if (&p == &ui) {
                glUniform2f(uiScreen, w, h);
            } else {
                glUniform2f(uiPlainScreen, w, h);
            }
            program = &p;
        }
        if (run.blended != blending) {
            if (run.blended)
                glEnable(GL_BLEND);
            else
                glDisable(GL_BLEND);
            blending = run.blended;
        }
        if (run.texture) glBindTexture(GL_TEXTURE_2D, run.texture);
        uiBatch.Draw(run.first, run.count);
        ++stats.drawCalls;
    }
    current = nullptr;
    glDisable(GL_BLEND);
}

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {}

GlRenderer::~GlRenderer() { Close(); }

void GlRenderer::Open(const std::string& title, int width, int height, int samples) {
    Close();
    impl_->window.Open(title, width, height, samples);
    StartupTimeline::Mark("window and GL context (SDL video, the GL driver)");
    impl_->stats = Stats{};
    try {
        impl_->CreateResources();
        StartupTimeline::Mark("GL resources and shaders");
    } catch (...) {
        impl_->ReleaseResources();
        impl_->window.Close();
        throw;
    }
    impl_->frames = 0;
    Log::Info("renderer: " + impl_->window.deviceName() +
              (impl_->window.samples() > 0 ? ", " + std::to_string(impl_->window.samples()) + "x multisampling" : ""));
}

void GlRenderer::Close() {
    if (!impl_->window.isOpen()) return;
    impl_->window.MakeCurrent();
    impl_->ReleaseResources();
    impl_->window.Close();
}

bool GlRenderer::isOpen() const { return impl_->window.isOpen(); }

bool GlRenderer::PumpEvents(std::vector<InputEvent>& out) { return impl_->window.PumpEvents(out); }

bool GlRenderer::ToggleFullScreen() { return impl_->window.ToggleFullScreen(); }

void GlRenderer::OnSceneSettings(const nlohmann::json& settings) { RenderSettings::ApplySceneSettings(settings); }

void GlRenderer::Draw() {
    if (!isOpen()) return;
    impl_->Render();
    impl_->window.Swap();
    impl_->BuildOneWaiting();
    if (impl_->frames % kSweepEvery == 0) {
        impl_->meshes.Sweep();
        impl_->tubes.Sweep();
        impl_->textures.Sweep();
    }
}

bool GlRenderer::Screenshot(const std::string& path) {
    if (!isOpen()) {
        Log::Error("screenshot " + path + ": no window is open");
        return false;
    }
    impl_->Render();
    const glm::ivec2 size = impl_->window.drawableSize();
    const auto w = static_cast<size_t>(size.x), h = static_cast<size_t>(size.y);
    impl_->pixels.resize(w * h * 4);
    impl_->rgb.resize(w * h * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    if (impl_->window.samples() > 0) {
        // A multisampled frame is resolved into a plain one and read from
        // there: read straight from the window's buffer, a driver may give
        // one sample a pixel (Mesa's llvmpipe does), hard edges and all.
        GLuint resolved = 0, colour = 0;
        glGenFramebuffers(1, &resolved);
        glGenRenderbuffers(1, &colour);
        glBindRenderbuffer(GL_RENDERBUFFER, colour);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved);
        glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, resolved);
        glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, impl_->pixels.data());
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glDeleteRenderbuffers(1, &colour);
        glDeleteFramebuffers(1, &resolved);
    } else {
        glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, impl_->pixels.data());
    }
    // GL's rows start at the bottom; PNG's at the top.
    for (size_t y = 0; y < h; ++y) {
        const uint8_t* src = &impl_->pixels[(h - 1 - y) * w * 4];
        uint8_t* dst = &impl_->rgb[y * w * 3];
        for (size_t x = 0; x < w; ++x) {
            dst[x * 3 + 0] = src[x * 4 + 0];
            dst[x * 3 + 1] = src[x * 4 + 1];
            dst[x * 3 + 2] = src[x * 4 + 2];
        }
    }
    if (!PngWriter::Write(path, size.x, size.y, 3, impl_->rgb.data())) {
        Log::Error("screenshot " + path + ": cannot write the file");
        return false;
    }
    return true;
}

void GlRenderer::Finish() {
    if (!isOpen()) return;
    impl_->window.MakeCurrent();
    glFinish();
}

bool GlRenderer::SetVsync(bool on) { return impl_->window.SetVsync(on); }

glm::ivec2 GlRenderer::windowSize() const { return impl_->window.windowSize(); }

glm::ivec2 GlRenderer::drawableSize() const { return impl_->window.drawableSize(); }

double GlRenderer::Seconds() const { return impl_->window.Seconds(); }

std::string GlRenderer::deviceName() const { return impl_->window.deviceName(); }

int GlRenderer::samples() const { return impl_->window.samples(); }

const GlRenderer::Stats& GlRenderer::stats() const { return impl_->stats; }

}  // namespace engine
