/*
 * Keeps one process-wide JSON object that maps each category to an array of its entries in the
 * order recorded. Entries arriving while recording is off are dropped.
 */
#include "engine/core/Recorder.h"

namespace engine {
namespace {
struct State {
    bool enabled = false;
    nlohmann::json entries = nlohmann::json::object();
};
State& S() {
    static State s;
    return s;
}
}  // namespace

void Recorder::SetEnabled(bool enabled) { S().enabled = enabled; }
bool Recorder::enabled() { return S().enabled; }

void Recorder::Record(std::string_view category, nlohmann::json entry) {
    if (!S().enabled) return;
    auto& list = S().entries[std::string(category)];
    // A category seen for the first time comes out of operator[] as null and becomes an array
    // here.
    if (!list.is_array()) list = nlohmann::json::array();
    list.push_back(std::move(entry));
}

const nlohmann::json& Recorder::Entries() { return S().entries; }

// Returns a copy, and looks up with find so that asking for an unknown category does not create
// it.
nlohmann::json Recorder::Category(std::string_view category) {
    auto it = S().entries.find(std::string(category));
    return it == S().entries.end() ? nlohmann::json::array() : *it;
}

void Recorder::Clear() { S().entries = nlohmann::json::object(); }

}  // namespace engine
