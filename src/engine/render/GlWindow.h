#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/input/InputEvent.h"
#include "engine/input/PointerTranslator.h"

struct SDL_Window;
struct _SDL_GameController;

namespace engine {

// An SDL window with a current OpenGL 3.3 core context. Works with a desktop
// video driver and with SDL_VIDEODRIVER=offscreen (EGL, no display server).
class GlWindow {
public:
    GlWindow() = default;
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    // Multisampling asked of Open: kAutoSamples asks for 4 samples a pixel
    // and keeps them only on a graphics card (a software rasteriser pays for
    // each sample in time); 0 none; n asks for n.
    static constexpr int kAutoSamples = -1;

    // Resizable, vsync when the driver offers it. Throws std::runtime_error
    // saying what failed when there is no video or no GL 3.3 core context.
    // A multisampled framebuffer the driver does not offer falls back to a
    // plain one.
    void Open(const std::string& title, int width, int height, int samples = 0);
    void Close();
    bool isOpen() const { return window_ != nullptr; }

    // Window events of the frame; pointer events appended to `out` (see
    // PointerTranslator), and the axis keys (arrows, W, A, S, D) and a game
    // controller's left stick as Key and Stick events. False once the player
    // closed the window.
    bool PumpEvents(std::vector<InputEvent>& out);
    void Swap();
    // Makes this window's context the current one (it is after Open).
    void MakeCurrent();
    // True when the driver accepted the change.
    bool SetVsync(bool on);
    // Between a window and the whole desktop; false when SDL refuses.
    bool ToggleFullScreen();

    // In window pixels (the units of pointer events and engine::Screen).
    glm::ivec2 windowSize() const;
    // In framebuffer pixels (larger than the window on high-density screens).
    glm::ivec2 drawableSize() const;
    int refreshRate() const;
    // Seconds since the window opened, from the system's counter.
    double Seconds() const;
    // "llvmpipe (LLVM 15...), 4.5 (Core Profile) Mesa 22.3.6".
    const std::string& deviceName() const { return device_; }
    // Samples a pixel of the framebuffer obtained (0: not multisampled).
    int samples() const { return samples_; }
    // Whether a device name is that of a software rasteriser.
    static bool IsSoftwareDevice(const std::string& name);

private:
    void OpenWith(const std::string& title, int width, int height, int samples);

    SDL_Window* window_ = nullptr;
    int samples_ = 0;
    void* context_ = nullptr;
    bool video_ = false;
    bool open_ = true;
    unsigned long long start_ = 0;
    std::string device_;
    PointerTranslator pointers_;
    bool controllers_ = false;  // the game-controller subsystem is running
    std::vector<_SDL_GameController*> pads_;
    glm::vec2 stick_{0.0f};
};

}  // namespace engine
