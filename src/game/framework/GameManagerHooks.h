#pragma once
#include <string>

namespace Velmo::Tech {

// The steps of the game manager's sequences that belong to folders above the
// framework, handed in when the game registers its components: the palette
// pick that opens every scene load, and the level reports to analytics. A step
// left empty is skipped.
struct GameManagerHooks {
    using Step = void (*)();
    using LevelReport = void (*)(int levelNumber, const std::string& levelText);

    // First step of every scene load, before the level number is read back,
    // so it sees the number held in memory. What it throws ends the load.
    Step sceneLoadStart = nullptr;
    LevelReport levelStart = nullptr;
    LevelReport levelSuccess = nullptr;
    LevelReport levelFail = nullptr;

    static GameManagerHooks& Get() {
        static GameManagerHooks hooks;
        return hooks;
    }
};

}  // namespace Velmo::Tech
