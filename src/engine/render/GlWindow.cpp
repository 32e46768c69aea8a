/*
 * Owns the SDL window, its OpenGL 3.3 core context and the game controllers, and turns SDL events
 * into the engine's input events. Open picks the multisampling and leaves the work to OpenWith,
 * which closes what was open, builds everything in order and undoes it if a step fails. After that
 * PumpEvents runs once a frame: it drains the SDL queue, keeps Screen at the window's size and
 * reports whether the window is still wanted. Pointer events go through pointers_, while keys,
 * focus and the stick are translated here. Close takes things down in reverse order and may be
 * called repeatedly.
 */
#include "engine/render/GlWindow.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "engine/core/Time.h"
#include "engine/render/GlDriverPreload.h"

namespace engine {
namespace {
// Scancodes name physical key positions, so W, A, S and D stay in the same place on other keyboard
// layouts. Keys not listed give nullopt, and PumpEvents drops them.
std::optional<Key> AxisKey(SDL_Scancode code) {
    switch (code) {
        case SDL_SCANCODE_LEFT: return Key::Left;
        case SDL_SCANCODE_RIGHT: return Key::Right;
        case SDL_SCANCODE_UP: return Key::Up;
        case SDL_SCANCODE_DOWN: return Key::Down;
        case SDL_SCANCODE_A: return Key::A;
        case SDL_SCANCODE_D: return Key::D;
        case SDL_SCANCODE_W: return Key::W;
        case SDL_SCANCODE_S: return Key::S;
        case SDL_SCANCODE_ESCAPE: return Key::Escape;
        case SDL_SCANCODE_R: return Key::R;
        case SDL_SCANCODE_N: return Key::N;
        case SDL_SCANCODE_F11: return Key::F11;
        default: return std::nullopt;
    }
}

InputEvent KeyEvent(Key key, bool held) {
    InputEvent e;
    e.type = InputEvent::Type::Key;
    e.key = key;
    e.held = held;
    return e;
}

InputEvent StickEvent(glm::vec2 stick) {
    InputEvent e;
    e.type = InputEvent::Type::Stick;
    e.stick = stick;
    return e;
}

// The raw range is lopsided: 32767 gives exactly 1, while -32768 gives slightly less than -1 and
// is clamped.
float StickValue(Sint16 raw) { return std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f); }
}  // namespace

GlWindow::~GlWindow() { Close(); }

// A case-sensitive search for part of the name, since device_ holds the GL renderer and version
// strings with more text around these words.
bool GlWindow::IsSoftwareDevice(const std::string& name) {
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "SwiftShader", "Software Rasterizer"})
        if (name.find(soft) != std::string::npos) return true;
    return false;
}

void GlWindow::Open(const std::string& title, int width, int height, int samples) {
    if (samples == kAutoSamples) {
        // A plain framebuffer first: on a software rasteriser it stays, so the
        // window opens once; on a graphics card it is opened again with samples.
        OpenWith(title, width, height, 0);
        // device_ was filled in by the OpenWith call above, which is why a window has to exist
        // before this can be decided.
        if (IsSoftwareDevice(device_)) return;
        samples = 4;
    }
    // Out-of-range requests are pulled in: -2 becomes 0 and 32 becomes 16.
    const int asked = std::clamp(samples, 0, 16);
    if (asked == 0) return OpenWith(title, width, height, 0);
    try {
        OpenWith(title, width, height, asked);
    } catch (const std::runtime_error&) {
        // Not offered with multisampling: a plain framebuffer.
        return OpenWith(title, width, height, 0);
    }
}

void GlWindow::OpenWith(const std::string& title, int width, int height, int samples) {
    // Starts from nothing, so a second Open, or the retry with other samples, does not leak the
    // earlier window or context.
    Close();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw std::runtime_error(std::string("cannot start SDL video: ") + SDL_GetError());
    // Set as soon as the subsystem is up, so that a Close from any failure below also shuts video
    // down.
    video_ = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string where = std::string(" (SDL video driver ") + (driver ? driver : "?") + ")";

    // SDL keeps these attributes globally and reads them when the window and context are created.
    // They are reset first so nothing stays from an earlier attempt, and all are set before
    // SDL_CreateWindow.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);

    // The driver's libraries, when they were being loaded ahead (GlDriverPreload).
    GlDriverPreload::Wait();
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        // Copied before Close, whose own SDL calls could replace the message.
        const std::string error = SDL_GetError();
        Close();
        throw std::runtime_error("cannot open a GL window" + where + ": " + error);
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        const std::string error = SDL_GetError();
        Close();
        throw std::runtime_error("no OpenGL 3.3 core context" + where + ": " + error);
    }
    // epoxy asks the current context for its version, so the context must be made current first.
    // The version is major times ten plus minor: 3.3 gives 33.
    if (SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_)) != 0 || epoxy_gl_version() < 33) {
        const std::string error = SDL_GetError();
        Close();
        // The error text can be empty here, as a version that is too low is not an SDL error.
        throw std::runtime_error("no OpenGL 3.3 core context" + where + (error.empty() ? "" : ": " + error));
    }
    device_ = std::string(reinterpret_cast<const char*>(glGetString(GL_RENDERER))) + ", " +
              reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // The driver may grant a different number of samples than asked, so samples_ takes what the
    // context reports. It stays 0, as Close left it, when no multisample buffer was given.
    int buffers = 0, got = 0;
    if (samples > 0 && SDL_GL_GetAttribute(SDL_GL_MULTISAMPLEBUFFERS, &buffers) == 0 && buffers > 0 &&
        SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &got) == 0)
        samples_ = std::max(got, 0);
    if (samples_ > 0) glEnable(GL_MULTISAMPLE);
    // The swap interval belongs to the current context, so this has to follow SDL_GL_MakeCurrent.
    SetVsync(true);
    open_ = true;
    // The zero point of Seconds(). When Open goes through OpenWith twice, the clock counts from
    // the second window.
    start_ = SDL_GetPerformanceCounter();
    const glm::ivec2 size = windowSize();
    Screen::Set(size.x, size.y, refreshRate());
    // Game controllers are a bonus: without them the keys still move the axes.
    controllers_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

void GlWindow::Close() {
    // Controllers are closed while their subsystem still runs, then the context goes before its
    // window and the window before video. Each step is skipped if its part was never made, so this
    // also cleans up a half-finished OpenWith.
    for (SDL_GameController* pad : pads_) SDL_GameControllerClose(pad);
    pads_.clear();
    stick_ = glm::vec2(0.0f);
    if (controllers_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    controllers_ = false;
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    context_ = nullptr;
    window_ = nullptr;
    video_ = false;
    samples_ = 0;
}

bool GlWindow::ToggleFullScreen() {
    if (!window_) return false;
    // SDL_WINDOW_FULLSCREEN_DESKTOP shares a bit with plain SDL_WINDOW_FULLSCREEN, so either kind
    // of full screen counts as full and is left by the toggle.
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    return SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
}

bool GlWindow::SetVsync(bool on) {
    if (!window_) return false;
    if (!on) return SDL_GL_SetSwapInterval(0) == 0;
    // Adaptive where offered, plain otherwise.
    return SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
}

bool GlWindow::PumpEvents(std::vector<InputEvent>& out) {
    if (!window_) return false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            // Closing only clears the flag: the rest of the queue is still handled, and the window
            // itself stays until Close.
            case SDL_QUIT: open_ = false; break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) open_ = false;
                // SIZE_CHANGED arrives for resizes by the user and by the program, so this also
                // covers ToggleFullScreen.
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    const glm::ivec2 s = windowSize();
                    Screen::Set(s.x, s.y, refreshRate());
                }
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_RESTORED) {
                    InputEvent focus;
                    focus.type = InputEvent::Type::Focus;
                    focus.held = true;
                    out.push_back(focus);
                }
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                    InputEvent focus;
                    focus.type = InputEvent::Type::Focus;
                    focus.held = false;
                    out.push_back(focus);
                    // Releases that happen while another window has the focus may not arrive here.
                    // Fingers, the mouse button, keys and stick are therefore let go now, or they
                    // would seem held until pressed again.
                    pointers_.ReleaseAll(out);
                    for (int k = 0; k < kKeyCount; ++k) out.push_back(KeyEvent(static_cast<Key>(k), false));
                    stick_ = glm::vec2(0.0f);
                    out.push_back(StickEvent(stick_));
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // Holding a key makes SDL send repeated key-downs; only the first is passed on, so
                // one press gives one held and one released event.
                if (e.key.repeat == 0)
                    if (std::optional<Key> key = AxisKey(e.key.keysym.scancode))
                        out.push_back(KeyEvent(*key, e.type == SDL_KEYDOWN));
                break;
            case SDL_CONTROLLERDEVICEADDED:
                // For this event `which` is a device index, as SDL_GameControllerOpen wants.
                // Controllers already plugged in at start are announced this way too.
                if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) pads_.push_back(pad);
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                for (auto it = pads_.begin(); it != pads_.end(); ++it) {
                    // On removal `which` is the instance id, not the index of the added event, so
                    // the pads are compared by that id.
                    if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == e.cdevice.which) {
                        SDL_GameControllerClose(*it);
                        pads_.erase(it);
                        // erase has invalidated the iterator, so the loop must end here.
                        break;
                    }
                }
                // An unplugged pad may send no movement back to the centre, so once the last one
                // is gone a stick left tilted is centred here.
                if (pads_.empty() && stick_ != glm::vec2(0.0f)) {
                    stick_ = glm::vec2(0.0f);
                    out.push_back(StickEvent(stick_));
                }
                break;
            case SDL_CONTROLLERAXISMOTION:
                if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX || e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
                    // SDL's stick y grows downwards; the axis grows upwards.
                    if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
                        stick_.x = StickValue(e.caxis.value);
                    else
                        stick_.y = -StickValue(e.caxis.value);
                    // SDL reports one axis at a time, while stick_ keeps the other, so the event
                    // carries both. All pads share this one stick.
                    out.push_back(StickEvent(stick_));
                }
                break;
            // Mouse events made up from touches come again as finger events.
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                    pointers_.MouseDown({static_cast<float>(e.button.x), static_cast<float>(e.button.y)}, out);
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                    pointers_.MouseUp({static_cast<float>(e.button.x), static_cast<float>(e.button.y)}, out);
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID)
                    pointers_.MouseMove({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}, out);
                break;
            case SDL_FINGERDOWN:
                // SDL gives finger positions as shares of the window from 0 to 1, unlike the
                // mouse's window coordinates, so the window size goes along.
                pointers_.FingerDown(static_cast<int64_t>(e.tfinger.fingerId), {e.tfinger.x, e.tfinger.y},
                                     windowSize(), out);
                break;
            case SDL_FINGERMOTION:
                pointers_.FingerMove(static_cast<int64_t>(e.tfinger.fingerId), {e.tfinger.x, e.tfinger.y},
                                     windowSize(), out);
                break;
            case SDL_FINGERUP:
                pointers_.FingerUp(static_cast<int64_t>(e.tfinger.fingerId), {e.tfinger.x, e.tfinger.y},
                                   windowSize(), out);
                break;
            default: break;
        }
    }
    return open_;
}

void GlWindow::MakeCurrent() {
    // Asking first avoids a needless switch when the context is already current on this thread.
    if (window_ && context_ && SDL_GL_GetCurrentContext() != context_)
        SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
}

void GlWindow::Swap() {
    if (window_) SDL_GL_SwapWindow(window_);
}

glm::ivec2 GlWindow::windowSize() const {
    // Without a window the size is 0 by 0, as in drawableSize.
    glm::ivec2 s{0, 0};
    if (window_) SDL_GetWindowSize(window_, &s.x, &s.y);
    return s;
}

// Size in pixels, for rendering. On high-DPI displays it can exceed windowSize(), which is in the
// units of mouse events: a 540x960 window at double scale has 1080x1920 pixels.
glm::ivec2 GlWindow::drawableSize() const {
    glm::ivec2 s{0, 0};
    if (window_) SDL_GL_GetDrawableSize(window_, &s.x, &s.y);
    return s;
}

int GlWindow::refreshRate() const {
    SDL_DisplayMode mode;
    // SDL reports a rate of 0 when it does not know it; 60 is used then, and also without a
    // window.
    if (window_ && SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
    return 60;
}

double GlWindow::Seconds() const {
    // The ticks are subtracted as integers before the conversion to double, so a large counter
    // value costs no precision.
    return static_cast<double>(SDL_GetPerformanceCounter() - start_) / static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace engine
