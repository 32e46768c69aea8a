#include "app/WindowRunner.h"

#include <algorithm>
#include <iostream>

#include "app/Game.h"
#include "engine/core/DataError.h"
#include "engine/physics/Collider.h"
#include "engine/render/Window.h"

namespace {
glm::vec4 ColorFor(const engine::GameObject& o) {
    for (const engine::GameObject* g = &o; g; g = g->parent()) {
        if (g->CompareTag("Head")) return {0.95f, 0.75f, 0.2f, 1};
        if (g->CompareTag("Barrier")) return {0.85f, 0.15f, 0.15f, 1};
        if (g->CompareTag("Goal")) return {0.2f, 0.45f, 0.9f, 1};
    }
    return {0.3f, 0.25f, 0.35f, 1};
}

// An outline of every collision shape's bounds: the view of the world until
// the full renderer draws it.
std::vector<engine::Window::Outline> Outlines(engine::Runtime& rt) {
    std::vector<engine::Window::Outline> out;
    for (engine::Collider* c : rt.FindAll<engine::Collider>()) {
        if (!c->isActiveAndEnabled() || c->shapeCount() == 0) continue;
        const auto b = c->bounds();
        engine::Window::Outline o;
        o.points = {{b.min.x, b.min.y}, {b.max.x, b.min.y}, {b.max.x, b.max.y}, {b.min.x, b.max.y}};
        o.color = ColorFor(c->gameObject());
        out.push_back(std::move(o));
    }
    return out;
}
}  // namespace

int RunWindow(const Options& options) {
    std::unique_ptr<Game> game;
    try {
        game = std::make_unique<Game>(options);
    } catch (const engine::DataError& e) {
        std::cerr << "headway: " << e.what() << "\n";
        return 2;
    }
    engine::Window window;
    try {
        window.Open("Headway", 540, 960);
    } catch (const std::exception& e) {
        std::cerr << "headway: " << e.what() << "\n";
        return 1;
    }
    double last = window.Seconds();
    while (window.PumpEvents() && !game->runtime().quitRequested()) {
        const double now = window.Seconds();
        // A long stall (a dragged window) does not turn into a burst of steps.
        const float dt = static_cast<float>(std::min(now - last, 0.1));
        last = now;
        game->Frame(dt);
        window.Draw(Outlines(game->runtime()), {0.0f, 8.0f}, 14.0f, {0.98f, 0.86f, 0.72f, 1.0f});
    }
    return 0;
}
