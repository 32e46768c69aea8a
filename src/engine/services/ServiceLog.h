#pragma once
#include <filesystem>
#include <nlohmann/json.hpp>

namespace engine {

// The outside services of this build are local: every event they receive is
// appended as one JSON line to analytics.jsonl in the player's data folder,
// and recorded for the run summary (category "analytics").
class ServiceLog {
public:
    // An empty folder keeps events in memory (recorder) only.
    static void SetFolder(const std::filesystem::path& folder);
    static std::filesystem::path File();
    static void Append(const nlohmann::json& event);
};

}  // namespace engine
