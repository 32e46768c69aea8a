#pragma once
#include <string>
#include <string_view>

namespace engine {

enum class ProgressionStatus { Start, Complete, Fail };
std::string_view ToString(ProgressionStatus status);

// The analytics service's client: progression and design events.
class AnalyticsClient {
public:
    static void Initialize();
    static bool IsInitialized();
    static void NewProgressionEvent(ProgressionStatus status, const std::string& progression);
    static void NewDesignEvent(const std::string& eventName, float value);
    // Forget the started state (a new run).
    static void Reset();
};

}  // namespace engine
