#pragma once
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/Signal.h"

namespace engine {
class Runtime;
}

// Everything that happened in one run, for the summary: the game's events, the
// first game-over result, the log's warnings and errors, and what the engine's
// recorder kept (haptics, sounds, particles, analytics).
class RunRecord {
public:
    RunRecord();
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

private:
    nlohmann::json events_ = nlohmann::json::array();
    nlohmann::json log_ = nlohmann::json::array();
    std::optional<bool> result_;
    double resultTime_ = 0.0;
    engine::Subscription logSink_;
    std::optional<double> sceneStart_;
};
