#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Signal.h"

namespace engine {
class GameObject;
class Runtime;
}  // namespace engine

// Everything that happened in one run, for the summary: the game's events, the
// first game-over result, the log's warnings and errors, and what the engine's
// recorder kept (haptics, sounds, particles, analytics, camera shakes,
// animation triggers), and every cut the blade made.
class RunRecord {
public:
    // `keepEvents` false (no summary was asked for): the events, cuts, log
    // lines and the recorder's entries are not kept, so a long session in the
    // window does not grow; the result, the scene time and the console hold
    // still work.
    explicit RunRecord(bool keepEvents = true);
    ~RunRecord();
    RunRecord(const RunRecord&) = delete;
    RunRecord& operator=(const RunRecord&) = delete;

    // The summary object, with the store and the level's objects as they are now.
    nlohmann::json Summary() const;
    const std::optional<bool>& result() const { return result_; }
    // Call after each frame: notes when the game scene first ran.
    void AfterFrame(const engine::Runtime& rt);
    // Seconds since the game scene's first frame.
    std::optional<double> SceneTime() const;

    // Start-up: the log's lines are kept off the console (this record still
    // takes them) until ReleaseConsole, so that a start-up error can be the
    // only line the player sees.
    void HoldConsole();
    // Ends the hold: the held lines of at least `least` go to the console now,
    // in their order; the others are dropped. Also done, dropping every held
    // line, when the record goes away during a hold.
    void ReleaseConsole(engine::LogLevel least = engine::LogLevel::Info);

    // What a reached object is when the blade cuts it: "rope", "prop", or
    // nothing for an object the slice controller leaves alone.
    static std::optional<std::string> CutKind(const engine::GameObject& object);

    // How the game scene is seen now: the window and its safe area in
    // pixels, the main camera's rest position (where the level's framing put
    // it) and field of view, and the level's play bounds [min x, min y, max
    // x, max y]; nulls where there is no camera or no level.
    static nlohmann::json View();
    // Where play stands: the level counter, a replay from the map, coins, the finished card.
    static nlohmann::json Progress();
    // The hint ladder of the attempt in play.
    static nlohmann::json Hint();

private:
    bool keep_ = true;
    std::string cause_;  // why the first game-over was a loss, when it was one
    nlohmann::json events_ = nlohmann::json::array();
    nlohmann::json log_ = nlohmann::json::array();
    nlohmann::json cuts_ = nlohmann::json::array();
    std::optional<bool> result_;
    double resultTime_ = 0.0;
    engine::Subscription logSink_;
    bool holding_ = false;
    bool consoleWasEnabled_ = true;
    bool replaying_ = false;
    std::vector<std::pair<engine::LogLevel, std::string>> held_;
    std::optional<double> sceneStart_;
};
