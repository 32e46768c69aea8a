/*
 * Turns level results into events for the analytics client and, at a level's end, for the social
 * SDK as well. HookIntoGameManager stores the start, success and fail reports as function
 * pointers, and the last two share LevelEnd, differing only in the flag they pass. Retries and
 * skips go out as design events and are not hooked.
 */
#include "analytics/StatsPublisher.h"

#include "engine/services/AnalyticsClient.h"
#include "engine/services/SocialSdk.h"
#include "framework/GameManagerHooks.h"

namespace Velmo::Tech {
namespace {
// Joins the text and the number with a dash: "Level" and 7 give "Level-7".
std::string Text(int levelNumber, const std::string& levelText) {
    return levelText + "-" + std::to_string(levelNumber);
}

void LevelEnd(int levelNumber, const std::string& levelText, bool success) {
    // One try covers both services, so when the analytics call throws, the social event for that
    // level is not sent either.
    try {
        const std::string text = Text(levelNumber, levelText);
        engine::SocialSdk::Parameters parameters{{"Level", text}, {"Success", success ? 1 : 0}};
        engine::AnalyticsClient::NewProgressionEvent(
            success ? engine::ProgressionStatus::Complete : engine::ProgressionStatus::Fail, text);
        engine::SocialSdk::LogAppEvent("fb_mobile_level_achieved", std::nullopt, parameters);
    } catch (...) {
        // A failing service never interrupts the game.
    }
}
}  // namespace

void StatsPublisher::LevelStart(int levelNumber, const std::string& levelText) {
    try {
        engine::AnalyticsClient::NewProgressionEvent(engine::ProgressionStatus::Start, Text(levelNumber, levelText));
    } catch (...) {
    }
}

void StatsPublisher::LevelSuccess(int levelNumber, const std::string& levelText) {
    LevelEnd(levelNumber, levelText, true);
}

void StatsPublisher::LevelFail(int levelNumber, const std::string& levelText) {
    LevelEnd(levelNumber, levelText, false);
}

void StatsPublisher::LogLevelRetried(int levelNumber) {
    // Level 7 is reported as "LevelRetried:Level-7" with a value of 1.
    engine::AnalyticsClient::NewDesignEvent("LevelRetried:Level-" + std::to_string(levelNumber), 1.0f);
}

void StatsPublisher::LogLevelSkipped(int levelNumber) {
    engine::AnalyticsClient::NewDesignEvent("LevelSkipped:Level-" + std::to_string(levelNumber), 1.0f);
}

void StatsPublisher::HookIntoGameManager() {
    auto& hooks = GameManagerHooks::Get();
    hooks.levelStart = &StatsPublisher::LevelStart;
    hooks.levelSuccess = &StatsPublisher::LevelSuccess;
    hooks.levelFail = &StatsPublisher::LevelFail;
}

}  // namespace Velmo::Tech
