#include "app/WindowRunner.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "app/Game.h"
#include "app/RunRecord.h"
#include "app/ScriptPlayer.h"
#include "engine/core/DataError.h"
#include "engine/core/Log.h"
#include "engine/core/StartupTimeline.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/render/GlDriverPreload.h"
#include "engine/render/GlRenderer.h"

namespace {
volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }

// Without a display server SDL falls back to a window nobody can see, and the
// game would run there until killed. A video driver chosen by hand
// (SDL_VIDEODRIVER) is the user's own decision.
bool HasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
        if (const char* v = std::getenv(name); v && *v) return true;
    return false;
}

double Seconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

bool WriteSummary(const nlohmann::json& summary, const std::string& where) {
    if (where.empty()) return true;
    if (where == "-") {
        std::cout << summary.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
        return true;
    }
    std::ofstream out(where, std::ios::binary);
    return out && (out << summary.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n");
}
}  // namespace

int RunWindow(const Options& options) {
    if (!HasDisplay()) {
        std::cerr << "headway: no display to open a window on (DISPLAY and WAYLAND_DISPLAY are not set); "
                     "--headless runs without one\n";
        return 2;
    }
    // The GL driver loads while the game reads its data and SDL reaches the
    // display; the window waits for it, and so does a return before the window.
    engine::GlDriverPreload::Start();
    struct JoinPreload {
        ~JoinPreload() { engine::GlDriverPreload::Wait(); }
    } joinPreload;
    std::signal(SIGTERM, OnSignal);
    std::signal(SIGINT, OnSignal);
    // Events are kept only for a summary: a long session must not grow.
    RunRecord record(!options.summary.empty());
    // Until the start-up scene is in place: a start-up data error is then the
    // one line on the console (held warnings aside).
    record.HoldConsole();
    // Declared before the game: it outlives the runtime it draws for.
    engine::GlRenderer renderer;
    std::unique_ptr<Game> game;
    std::optional<ScriptPlayer> player;
    try {
        if (!options.input.empty()) player.emplace(InputScript::Load(options.input, 1.0 / 60.0));
        game = std::make_unique<Game>(options);
    } catch (const engine::DataError& e) {
        record.ReleaseConsole(engine::LogLevel::Warning);
        std::cerr << "headway: " << e.what() << "\n";
        return 2;
    }
    try {
        renderer.Open("Headway", options.windowWidth, options.windowHeight, options.msaa);
    } catch (const std::exception& e) {
        record.ReleaseConsole();
        std::cerr << "headway: " << e.what() << "\n";
        return 1;
    }
    engine::Screen::SetSafeArea({options.safeArea[0], options.safeArea[1], options.safeArea[2], options.safeArea[3]});
    game->runtime().AddSystem(&renderer);
    std::vector<engine::InputEvent> events;
    bool shot = options.screenshot.empty();
    bool audioOpened = false;
    double last = Seconds();
    while (!g_stop && !game->runtime().quitRequested()) {
        events.clear();
        if (!renderer.PumpEvents(events)) break;
        for (const auto& e : events) game->input().Push(e);
        const double now = Seconds();
        // A long stall (a dragged window) does not turn into a burst of steps.
        const double dt = std::min(now - last, 0.1);
        last = now;
        if (player) player->BeforeFrame(game->input(), dt, record.SceneTime());
        try {
            game->Frame(dt);
        } catch (const engine::DataError& e) {
            // The start-up scene's objects could not be made.
            record.ReleaseConsole(engine::LogLevel::Warning);
            std::cerr << "headway: " << e.what() << "\n";
            return 2;
        }
        record.ReleaseConsole();
        engine::StartupTimeline::AfterFrame(game->runtime().activeSceneIndex(), options.timings);
        if (!audioOpened) {
            audioOpened = true;
            game->OpenAudioDevice();
        }
        record.AfterFrame(game->runtime());
        if (engine::Screen::TakeFullScreenToggle()) renderer.ToggleFullScreen();
        if (!shot && record.SceneTime() && *record.SceneTime() + 1e-9 >= options.screenshotAt) {
            shot = true;
            if (!renderer.Screenshot(options.screenshot.string()))
                engine::Log::Error("cannot write the screenshot to " + options.screenshot.string());
        }
    }
    record.ReleaseConsole();
    const auto summary = record.Summary();
    game->runtime().RemoveSystem(&renderer);
    game.reset();
    if (!WriteSummary(summary, options.summary)) {
        std::cerr << "headway: cannot write the summary to " << options.summary << "\n";
        return 2;
    }
    return 0;
}
