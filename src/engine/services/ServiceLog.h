#pragma once
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>

namespace engine {

// The outside services of this build are local: every event they receive is
// appended as one JSON line to analytics.jsonl in the player's data folder,
// and recorded for the run summary (category "analytics"). The file is kept
// under kMaxBytes: the line that would pass it first moves the file to
// analytics.jsonl.1 (and .1 to .2, ..., up to kKeptFiles old files).
class ServiceLog {
public:
    static constexpr std::uintmax_t kMaxBytes = 1024 * 1024;
    static constexpr int kKeptFiles = 3;

    // An empty folder keeps events in memory (recorder) only.
    static void SetFolder(const std::filesystem::path& folder);
    // Off (the player's "Anonymous stats" switch): events are dropped, neither
    // written nor recorded. On by default.
    static void SetEnabled(bool enabled);
    static bool enabled();
    static std::filesystem::path File();
    static void Append(const nlohmann::json& event);
};

}  // namespace engine
