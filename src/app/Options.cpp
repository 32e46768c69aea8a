/*
 * Turns the command line into an Options value and works out the default folders from the
 * environment. Simple options are bound straight to fields of Options, while paths, sizes and
 * multisampling go through local strings that are converted once the parse has succeeded. The two
 * Read functions therefore run twice on the same text: first inside a validator with scratch
 * variables, where a refusal becomes a usage message, then on the real fields. Help and version
 * requests end early through exitNow, and other parse errors leave as UsageError.
 */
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
        // std::stod throws both for text that is no number and for one too large for a double, and
        // either gives the second message. An empty string tells CLI11 that the value passed.
        try {
            return std::isfinite(std::stod(text)) ? std::string() : std::string("must be a finite number");
        } catch (const std::exception&) {
            return std::string("must be a number");
        }
    },
    "FINITE");

// "WIDTHxHEIGHT", each 100 to 8192 pixels.
bool ReadWindowSize(const std::string& text, int& width, int& height) {
    // The split is at the first x, so "540x960" gives "540" and "960". In "1x2x3" the rest is
    // "2x3", which the digit test refuses.
    const auto x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    const std::string w = text.substr(0, x), h = text.substr(x + 1);
    auto digits = [](const std::string& s) {
        // Five digits at most keep std::stoi from overflowing, and the digit set rules out signs
        // and spaces.
        return !s.empty() && s.size() <= 5 && s.find_first_not_of("0123456789") == std::string::npos;
    };
    if (!digits(w) || !digits(h)) return false;
    width = std::stoi(w);
    height = std::stoi(h);
    // Both outputs are already written when the range test fails, so a caller may use them only
    // after a true result.
    return width >= 100 && width <= 8192 && height >= 100 && height <= 8192;
}

// "TOP,BOTTOM" or "TOP,BOTTOM,LEFT,RIGHT", whole pixels from 0 to 2000.
bool ReadSafeArea(const std::string& text, std::array<float, 4>& out) {
    // Starting from zeros lets the two-value form leave left and right at 0: "80,40" becomes 80,
    // 40, 0, 0.
    std::array<float, 4> values{};
    size_t count = 0, start = 0;
    while (true) {
        const auto comma = text.find(',', start);
        const std::string part = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        // The count is tested before anything is stored, so a fifth part never reaches past the
        // array. An empty part catches "10,,20" and a trailing comma, and the limit of four
        // characters keeps std::stoi in range.
        if (count == 4 || part.empty() || part.size() > 4 || part.find_first_not_of("0123456789") != std::string::npos)
            return false;
        values[count++] = static_cast<float>(std::stoi(part));
        if (values[count - 1] > 2000.0f) return false;
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    // One or three values are refused. The output is written only after this test, so a failed
    // read leaves it as it was.
    if (count != 2 && count != 4) return false;
    out = values;
    return true;
}

const CLI::Validator kWindowSize(
    [](std::string& text) {
        int w = 0, h = 0;
        return ReadWindowSize(text, w, h) ? std::string() : std::string("must be WIDTHxHEIGHT, each 100 to 8192 pixels");
    },
    "WxH");
const CLI::Validator kSafeArea(
    [](std::string& text) {
        std::array<float, 4> v{};
        return ReadSafeArea(text, v) ? std::string()
                                     : std::string("must be TOP,BOTTOM or TOP,BOTTOM,LEFT,RIGHT in pixels (0 to 2000)");
    },
    "T,B[,L,R]");
}  // namespace

// The options hold references to o and to the locals below, so these must outlive app.parse.
// Fields bound directly keep their defaults from Options when the option is not given.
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
    // Giving both a catalogue level and a level file is a parse error, so at most one of them is
    // set.
    level->excludes(file);
    std::string window, safeArea;
    app.add_option("--window", window, "window size in pixels, WIDTHxHEIGHT (default 540x960; headless: the frame size)")
        ->check(kWindowSize);
    app.add_option("--safe-area", safeArea, "pixels a notch or system bar covers: TOP,BOTTOM or TOP,BOTTOM,LEFT,RIGHT")
        ->check(kSafeArea);
    std::string msaa = "auto";
    app.add_option("--msaa", msaa,
                   "multisampling: auto (4 samples a pixel on a graphics card, none on a software rasteriser), "
                   "0 (off), 2, 4 or 8")
        ->check(CLI::IsMember({"auto", "0", "2", "4", "8"}));
    app.add_option("--seconds", o.seconds, "headless: seconds of game time to run")->check(kFinite)->check(CLI::Range(0.0, 86400.0));
    // The lower limit is above zero, so a frame cannot last no time.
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
                // An empty scene in Options stands for the edition's own game scene, so an
                // explicitly empty name is refused instead of being read as that default.
                if (name.empty()) return "a scene name is not empty";
                // The name becomes part of a file path. Dots and slashes are not in the allowed
                // set, so "../x" fails at its first character.
                for (char c : name)
                    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-')
                        return "a scene name is letters, digits, '_' and '-': \"" + name + "\"";
                return "";
            },
            "NAME"));
    app.add_flag("--timings", o.timings,
                 "print where the time to the first frame and to the first game-scene frame goes, and memory at each step");
    app.add_option("--log-level", o.logLevel, "info, or debug for more (the start-up timeline among it)")
        ->check(CLI::IsMember({"info", "debug"}));
    // CLI11 reports help and version as exceptions that derive from ParseError, so they must be
    // caught before it or they would turn into usage errors.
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
    // Options not given leave their strings empty, which become the empty paths that Options
    // documents as defaults.
    o.dataDir = dataDir;
    o.levelFile = levelFile;
    o.assetsDir = assets;
    o.input = input;
    o.screenshot = screenshot;
    // The membership check has left only "auto" or a plain number here, so std::stoi cannot fail.
    o.msaa = msaa == "auto" ? -1 : std::stoi(msaa);
    // The results can be ignored because the validators accepted the same text during the parse.
    // Without the option the default size stays.
    if (!window.empty()) ReadWindowSize(window, o.windowWidth, o.windowHeight);
    if (!safeArea.empty()) ReadSafeArea(safeArea, o.safeArea);
    return o;
}

std::filesystem::path DefaultDataDir(const std::string& edition) {
    std::filesystem::path base;
    // The pointer is tested before a path is built from it, since getenv gives null for an unset
    // variable. A relative XDG value is passed over in favour of HOME.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && std::filesystem::path(xdg).is_absolute()) {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = std::filesystem::path(home) / ".local" / "share";
    } else {
        base = std::filesystem::current_path();
    }
    return base / "headway" / edition;
}

// With neither variable usable this returns an empty path, where DefaultDataDir falls back to the
// current folder.
std::filesystem::path DefaultProgramCacheDir() {
    std::filesystem::path base;
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg && std::filesystem::path(xdg).is_absolute()) {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = std::filesystem::path(home) / ".cache";
    } else {
        return {};
    }
    return base / "headway" / "programs";
}
