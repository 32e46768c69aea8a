#pragma once
#include <array>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// The command line of the game.
struct Options {
    bool headless = false;
    std::string edition = "draw";
    std::filesystem::path dataDir;  // empty: the player's data folder
    std::optional<int> level;
    std::filesystem::path levelFile;
    double seconds = 10.0;
    double frameDt = 1.0 / 60.0;
    std::string summary;  // "", "-" for stdout, or a file
    std::filesystem::path assetsDir;  // empty: the built-in data folder
    std::filesystem::path input;      // an input script to play
    std::filesystem::path screenshot; // where to save a screenshot
    double screenshotAt = 0.0;        // its time, seconds since the game scene's first frame
    bool freeCamera = false;          // the game scene's camera flies with the arrow keys or a stick
    std::string scene;                // "": the edition's game scene; else assets/scenes/<scene>.json in its place
    int windowWidth = 540;            // the window, or the headless frame, in pixels
    int windowHeight = 960;
    std::array<float, 4> safeArea{};  // pixels kept clear along the top, bottom, left and right edges
    int msaa = -1;                    // samples a pixel; -1: 4 on a graphics card, none on a software rasteriser
    bool timings = false;             // print the start-up timeline once the game scene's first frame is drawn
    std::string logLevel = "info";    // "info" or "debug" (the debug level also carries the timeline)
};

// A command line that cannot be run: one line for the player.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Parses argv; --help prints the usage and sets `exitNow`.
Options ParseOptions(int argc, char** argv, bool& exitNow);

// $XDG_DATA_HOME/headway/<edition>, or ~/.local/share/headway/<edition>.
std::filesystem::path DefaultDataDir(const std::string& edition);

// Where the driver's binaries of the GL programs are kept between runs:
// $XDG_CACHE_HOME/headway/programs, or ~/.cache/headway/programs; empty
// (none kept) when neither is known.
std::filesystem::path DefaultProgramCacheDir();
