/*
 * Wraps an SDL window and its renderer behind a hidden Impl, which keeps SDL types out of the
 * header. Open creates both and starts the clock that Seconds reads, and Draw needs it to have
 * succeeded. PumpEvents drains the event queue, while Draw maps world units to pixels and presents
 * the frame.
 */
#include "engine/render/Window.h"

#include <SDL.h>

#include <stdexcept>

namespace engine {

struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    Uint64 start = 0;
};

Window::Window() : impl_(std::make_unique<Impl>()) {}

Window::~Window() {
    // The renderer belongs to the window, so it goes first. The window pointer keeps its value
    // after the destroy call and still tells the last line that video was started.
    if (impl_->renderer) SDL_DestroyRenderer(impl_->renderer);
    if (impl_->window) SDL_DestroyWindow(impl_->window);
    if (impl_->window) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::Open(const std::string& title, int width, int height) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw std::runtime_error(std::string("no video: ") + SDL_GetError());
    impl_->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                     SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!impl_->window) throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
    impl_->renderer = SDL_CreateRenderer(impl_->window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!impl_->renderer) impl_->renderer = SDL_CreateRenderer(impl_->window, -1, SDL_RENDERER_SOFTWARE);
    if (!impl_->renderer) throw std::runtime_error(std::string("cannot draw in the window: ") + SDL_GetError());
    impl_->start = SDL_GetPerformanceCounter();
}

bool Window::PumpEvents() {
    SDL_Event e;
    bool open = true;
    // Empties the queue even after a quit, so nothing already queued waits for the next call.
    while (SDL_PollEvent(&e))
        if (e.type == SDL_QUIT) open = false;
    return open;
}

void Window::Draw(const std::vector<Outline>& outlines, glm::vec2 center, float worldWidth, glm::vec4 background) {
    SDL_Renderer* r = impl_->renderer;
    int w = 0, h = 0;
    // The size in pixels, which can exceed the window size on high-DPI screens; read on each draw
    // because the window can be resized.
    SDL_GetRendererOutputSize(r, &w, &h);
    auto byte = [](float v) { return static_cast<Uint8>(glm::clamp(v, 0.0f, 1.0f) * 255.0f); };
    SDL_SetRenderDrawColor(r, byte(background.r), byte(background.g), byte(background.b), 255);
    SDL_RenderClear(r);
    // Pixels per world unit, so worldWidth must not be zero: 800 pixels across 10 units gives 80,
    // and a point 2 units right of center lands at 2 * 80 + 400 = 560. Height uses the same scale,
    // with y flipped because screen y grows downwards.
    const float scale = static_cast<float>(w) / worldWidth;
    auto toScreen = [&](glm::vec2 p) {
        return SDL_FPoint{(p.x - center.x) * scale + static_cast<float>(w) * 0.5f,
                          static_cast<float>(h) * 0.5f - (p.y - center.y) * scale};
    };
    std::vector<SDL_FPoint> pts;
    for (const auto& o : outlines) {
        if (o.points.size() < 2) continue;
        pts.clear();
        for (auto p : o.points) pts.push_back(toScreen(p));
        if (o.closed) pts.push_back(pts.front());
        SDL_SetRenderDrawColor(r, byte(o.color.r), byte(o.color.g), byte(o.color.b), 255);
        SDL_RenderDrawLinesF(r, pts.data(), static_cast<int>(pts.size()));
    }
    SDL_RenderPresent(r);
}

double Window::Seconds() const {
    return static_cast<double>(SDL_GetPerformanceCounter() - impl_->start) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace engine
