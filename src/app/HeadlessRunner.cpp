#include "app/HeadlessRunner.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "app/Game.h"
#include "app/RunRecord.h"
#include "app/ScriptPlayer.h"
#include "engine/core/DataError.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/NullRenderer.h"

int RunHeadless(const Options& options) {
    // Events are kept only for a summary: a long session must not grow.
    RunRecord record(!options.summary.empty());
    // Until the start-up scene is in place: a start-up data error is then the
    // one line on the console (held warnings aside).
    record.HoldConsole();
    // Takes each scene's render settings (fog, ambient light) as the window's
    // renderer does, so that game code and screenshots see the same values.
    // Declared first: it outlives the game's runtime.
    engine::NullRenderer settingsReader;
    // A screenshot needs GL: an offscreen context, drawn only for that frame.
    std::unique_ptr<engine::GlRenderer> renderer;
    std::unique_ptr<Game> game;
    std::optional<ScriptPlayer> player;
    // The frame the level is framed and the interface laid out for; a
    // screenshot is taken at this size.
    engine::Screen::Set(options.windowWidth, options.windowHeight, 60);
    engine::Screen::SetSafeArea({options.safeArea[0], options.safeArea[1], options.safeArea[2], options.safeArea[3]});
    try {
        if (!options.input.empty()) player.emplace(InputScript::Load(options.input, options.frameDt));
        game = std::make_unique<Game>(options);
    } catch (const engine::DataError& e) {
        record.ReleaseConsole(engine::LogLevel::Warning);
        std::cerr << "headway: " << e.what() << "\n";
        return 2;
    }
    game->runtime().AddSystem(&settingsReader);
    if (!options.screenshot.empty()) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        renderer = std::make_unique<engine::GlRenderer>();
        try {
            renderer->Open("Headway", options.windowWidth, options.windowHeight, options.msaa);
        } catch (const std::exception& e) {
            record.ReleaseConsole();
            std::cerr << "headway: no screenshot: " << e.what() << "\n";
            return 1;
        }
    }
    bool shot = false;
    const auto frames = static_cast<long long>(std::ceil(options.seconds / options.frameDt - 1e-9));
    for (long long i = 0; i < frames && !game->runtime().quitRequested(); ++i) {
        if (player) player->BeforeFrame(game->input(), options.frameDt, record.SceneTime());
        try {
            game->Frame(options.frameDt);
        } catch (const engine::DataError& e) {
            // The start-up scene's objects could not be made.
            record.ReleaseConsole(engine::LogLevel::Warning);
            std::cerr << "headway: " << e.what() << "\n";
            return 2;
        }
        record.ReleaseConsole();
        if (renderer && !shot && game->runtime().activeSceneIndex() == 1) {
            const double sceneTime = record.SceneTime().value_or(0.0);
            if (sceneTime + 1e-9 >= options.screenshotAt) {
                renderer->Draw();
                shot = true;
                if (!renderer->Screenshot(options.screenshot.string())) {
                    std::cerr << "headway: cannot write the screenshot to " << options.screenshot << "\n";
                    return 1;
                }
            }
        }
        record.AfterFrame(game->runtime());
    }
    record.ReleaseConsole();
    if (renderer && !shot) engine::Log::Warning("the run ended before the screenshot time");

    const auto summary = record.Summary();
    game.reset();
    if (options.summary == "-") {
        std::cout << summary.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    } else if (!options.summary.empty()) {
        std::ofstream out(options.summary, std::ios::binary);
        if (!out || !(out << summary.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n")) {
            std::cerr << "headway: cannot write the summary to " << options.summary << "\n";
            return 2;
        }
    }
    return 0;
}
