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

    // Resizable, vsync when the driver offers it. Throws std::runtime_error
    // saying what failed when there is no video or no GL 3.3 core context.
    void Open(const std::string& title, int width, int height);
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

    // In window pixels (the units of pointer events and engine::Screen).
    glm::ivec2 windowSize() const;
    // In framebuffer pixels (larger than the window on high-density screens).
    glm::ivec2 drawableSize() const;
    int refreshRate() const;
    // Seconds since the window opened, from the system's counter.
    double Seconds() const;
    // "llvmpipe (LLVM 15...), 4.5 (Core Profile) Mesa 22.3.6".
    const std::string& deviceName() const { return device_; }

private:
    SDL_Window* window_ = nullptr;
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
