/*
 * Turns analytics calls into JSON events stamped with Time::time() and hands them to
 * ServiceLog::Append, which decides whether they are kept. The started flag is one process-wide
 * value; it limits the initialize event to one until Reset clears it. Progression and design
 * events do not consult it.
 */
#include "engine/services/AnalyticsClient.h"

#include "engine/core/Time.h"
#include "engine/services/ServiceLog.h"

namespace engine {
namespace {
bool g_initialized = false;
}

std::string_view ToString(ProgressionStatus s) {
    switch (s) {
        case ProgressionStatus::Start: return "Start";
        case ProgressionStatus::Complete: return "Complete";
        case ProgressionStatus::Fail: return "Fail";
    }
    // Reached only by a value outside the enum, such as one made by a cast. With no default case,
    // compilers can warn when a new status is not handled here.
    return "?";
}

void AnalyticsClient::Initialize() {
    if (g_initialized) return;
    g_initialized = true;
    ServiceLog::Append({{"service", "analytics"}, {"event", "initialize"}, {"time", Time::time()}});
}

bool AnalyticsClient::IsInitialized() { return g_initialized; }

void AnalyticsClient::NewProgressionEvent(ProgressionStatus status, const std::string& progression) {
    ServiceLog::Append({{"service", "analytics"},
                        {"event", "progression"},
                        {"status", std::string(ToString(status))},
                        {"progression", progression},
                        {"time", Time::time()}});
}

void AnalyticsClient::NewDesignEvent(const std::string& eventName, float value) {
    ServiceLog::Append({{"service", "analytics"},
                        {"event", "design"},
                        {"name", eventName},
                        {"value", value},
                        {"time", Time::time()}});
}

void AnalyticsClient::Reset() { g_initialized = false; }

}  // namespace engine
