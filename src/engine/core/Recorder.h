#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

// What happened during a run, by category ("haptics", "sounds", "analytics"...),
// each entry a JSON object. The headless runner turns it on and prints it in
// its summary; when off, recording costs nothing.
class Recorder {
public:
    static void SetEnabled(bool enabled);
    static bool enabled();
    static void Record(std::string_view category, nlohmann::json entry);
    // Every category recorded so far, entries in order.
    static const nlohmann::json& Entries();
    static nlohmann::json Category(std::string_view category);
    static void Clear();
};

}  // namespace engine
