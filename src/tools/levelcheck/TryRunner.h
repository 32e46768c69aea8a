#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "tools/levelcheck/CheckRules.h"
#include "tools/levelcheck/TryGenerator.h"

class Game;
class RunRecord;
namespace engine {
class NullRenderer;
}

// Plays tries of one catalogue level headless, many in one process: the game
// is built once and run up to the game scene's first frame, then each try
// plays in a copy of that process (fork), so that every try starts from the
// same state a fresh `headway --headless --level N` run reaches before its
// script's first event, and gives the same result.
class TryRunner {
public:
    // Throws std::runtime_error when the game cannot start or never reaches its game scene.
    TryRunner(const std::string& edition, int level, double frameDt = 1.0 / 60.0);
    ~TryRunner();
    TryRunner(const TryRunner&) = delete;
    TryRunner& operator=(const TryRunner&) = delete;

    // Where the player can draw: the gameplay plane seen through the main
    // camera, less a band at the top and bottom of the screen where the
    // interface sits.
    const PlayArea& playArea() const { return area_; }
    TryOutcome Run(const Try& t);

private:
    std::filesystem::path dataDir_;
    double frameDt_;
    std::unique_ptr<RunRecord> record_;
    std::unique_ptr<engine::NullRenderer> settingsReader_;
    std::unique_ptr<Game> game_;
    PlayArea area_;
};
