#include "app/Options.h"

#include <CLI/CLI.hpp>
#include <cmath>
#include <cctype>
#include <cstdlib>
#include <stdexcept>
#include <iostream>

namespace {
// CLI::Range lets "nan" through (no comparison with it is false); a run of
// "nan" seconds would end at once and look like success.
const CLI::Validator kFinite(
    [](std::string& text) {
        try {
            return std::isfinite(std::stod(text)) ? std::string() : std::string("must be a finite number");
        } catch (const std::exception&) {
            return std::string("must be a number");
        }
    },
    "FINITE");
}  // namespace

Options ParseOptions(int argc, char** argv, bool& exitNow) {
    exitNow = false;
    Options o;
    CLI::App app{"Headway: draw a line, bring the head home."};
    app.set_version_flag("--version", std::string("headway ") + HEADWAY_VERSION);
    app.add_flag("--headless", o.headless, "run without a window, with a fixed frame time");
    app.add_option("--edition", o.edition, "draw or slice")->check(CLI::IsMember({"draw", "slice"}));
    std::string dataDir, levelFile, assets, input, screenshot;
    app.add_option("--data-dir", dataDir, "folder of the settings store and analytics log");
    auto* level = app.add_option("--level", o.level, "play catalogue level N")->check(CLI::Range(1, 1000000));
    auto* file = app.add_option("--level-file", levelFile, "play this level description");
    level->excludes(file);
    app.add_option("--seconds", o.seconds, "headless: seconds of game time to run")->check(kFinite)->check(CLI::Range(0.0, 86400.0));
    app.add_option("--frame-dt", o.frameDt, "headless: seconds per frame")->check(kFinite)->check(CLI::Range(0.0001, 1.0));
    app.add_option("--summary", o.summary, "write the run's summary as JSON to FILE, or - for standard output");
    app.add_option("--assets", assets, "data folder of the game (default: the one it was built with)");
    app.add_option("--input", input, "play this input script (JSON list of timed pointer events and clicks)");
    app.add_option("--screenshot", screenshot, "save a PNG screenshot to FILE");
    app.add_option("--screenshot-at", o.screenshotAt, "seconds after the game scene's first frame for --screenshot")
        ->check(kFinite)
        ->check(CLI::Range(0.0, 86400.0));
    app.add_flag("--free-camera", o.freeCamera,
                 "fly the game scene's camera with the arrow keys, W A S D or a game controller's left stick");
    app.add_option("--scene", o.scene, "play the scene assets/scenes/NAME.json in place of the game scene (e.g. sketch)")
        ->check(CLI::Validator(
            [](const std::string& name) -> std::string {
                if (name.empty()) return "a scene name is not empty";
                for (char c : name)
                    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-')
                        return "a scene name is letters, digits, '_' and '-': \"" + name + "\"";
                return "";
            },
            "NAME"));
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << app.help();
        exitNow = true;
        return o;
    } catch (const CLI::CallForVersion& e) {
        std::cout << e.what() << "\n";
        exitNow = true;
        return o;
    } catch (const CLI::ParseError& e) {
        throw UsageError(e.what());
    }
    o.dataDir = dataDir;
    o.levelFile = levelFile;
    o.assetsDir = assets;
    o.input = input;
    o.screenshot = screenshot;
    return o;
}

std::filesystem::path DefaultDataDir(const std::string& edition) {
    std::filesystem::path base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && std::filesystem::path(xdg).is_absolute()) {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = std::filesystem::path(home) / ".local" / "share";
    } else {
        base = std::filesystem::current_path();
    }
    return base / "headway" / edition;
}
