#pragma once
#include <string>

namespace Velmo::Tech {

// The game's one gateway for level reports to the analytics service and the
// social network. Level texts read "Level-N" with the level counter N.
class StatsPublisher {
public:
    // The level reports never let an error reach the caller.
    static void LevelStart(int levelNumber, const std::string& levelText);
    static void LevelSuccess(int levelNumber, const std::string& levelText);
    static void LevelFail(int levelNumber, const std::string& levelText);
    static void LogLevelRetried(int levelNumber);
    static void LogLevelSkipped(int levelNumber);
    // Makes these the game manager's level start, success and fail reports.
    static void HookIntoGameManager();
};

}  // namespace Velmo::Tech
