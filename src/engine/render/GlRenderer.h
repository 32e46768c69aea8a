#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/core/System.h"
#include "engine/input/InputEvent.h"

namespace engine {

// Draws the frame with OpenGL 3.3 in its own SDL window: the main camera's
// view of every live MeshRenderer (lit by up to four Lights and the ambient
// light, fogged as RenderSettings say), then lines and trails, blended
// meshes, the particle billboards of DrawLists, and the interface quads of
// DrawLists over everything. It only reads the draw lists.
class GlRenderer : public System {
public:
    struct Stats {
        int drawCalls = 0;            // in the last frame
        int meshesDrawn = 0;          // in the last frame
        uint64_t meshUploads = 0;     // since the window opened
        uint64_t tubeShapeUploads = 0;  // since the window opened: tubes' vertex shapes
        uint64_t tubeRingUploads = 0;   // since the window opened: tubes' rings
        uint64_t textureUploads = 0;  // since the window opened
        int programsLinked = 0;       // since the window opened, compiled or from kept binaries
        int programsFromBinaries = 0; // of those, linked from binaries kept by an earlier run
    };

    GlRenderer();
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Opens the window (portrait 540x960 by default) and sets engine::Screen
    // to its size. Throws std::runtime_error saying why when there is no
    // video or no OpenGL 3.3 core context.
    // `samples`: multisampling as GlWindow::Open takes it (none by default).
    void Open(const std::string& title, int width = 540, int height = 960, int samples = 0);
    void Close();
    bool isOpen() const;
    // This frame's window events; pointer events appended to `out` in window
    // pixels (the mouse is finger 0 and reports moves only while its left
    // button is held; see PointerTranslator). False once the window was closed.
    bool PumpEvents(std::vector<InputEvent>& out);

    void OnSceneSettings(const nlohmann::json& settings) override;
    // Renders the frame and presents it.
    void Draw() override;
    // Renders the scene as it stands (the last frame, unless something moved
    // since) and writes it as an RGB PNG at the drawable size. False, with an
    // error logged, when nothing is open or the file cannot be written.
    bool Screenshot(const std::string& path);
    // Waits until the GPU has finished every frame drawn so far.
    void Finish();
    bool SetVsync(bool on);
    bool ToggleFullScreen();

    glm::ivec2 windowSize() const;
    glm::ivec2 drawableSize() const;
    // Seconds since the window opened (the frame clock of the window loop).
    double Seconds() const;
    std::string deviceName() const;
    // Samples a pixel of the window's framebuffer (0: not multisampled).
    int samples() const;
    const Stats& stats() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
