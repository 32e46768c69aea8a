/*
 * Keeps the state of a local social SDK: Init settles success or failure at once, and app events
 * reach ServiceLog only while initialized. SetInitFails affects the next Init, not the current
 * state, and Reset clears both flags and the stored callback together.
 */
#include "engine/services/SocialSdk.h"

#include <nlohmann/json.hpp>

#include "engine/core/Time.h"
#include "engine/services/ServiceLog.h"

namespace engine {
namespace {
struct State {
    bool initialized = false;
    bool initFails = false;
    std::function<void(bool)> onHide;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

void SocialSdk::Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideGame) {
    auto& s = S();
    s.onHide = std::move(onHideGame);
    // Set before onInitComplete, which runs inside this call, after a failed start too, and may
    // ask IsInitialized.
    s.initialized = !s.initFails;
    ServiceLog::Append({{"service", "social"}, {"event", "init"}, {"ok", s.initialized}, {"time", Time::time()}});
    if (onInitComplete) onInitComplete();
}

bool SocialSdk::IsInitialized() { return S().initialized; }

void SocialSdk::ActivateApp() {
    if (!S().initialized) return;
    ServiceLog::Append({{"service", "social"}, {"event", "activateApp"}, {"time", Time::time()}});
}

void SocialSdk::LogAppEvent(const std::string& name, std::optional<float> valueToSum, const Parameters& parameters) {
    if (!S().initialized) return;
    // An explicit object, so an event without parameters logs {} instead of null.
    nlohmann::json params = nlohmann::json::object();
    for (const auto& entry : parameters) {
        auto& slot = params[entry.first];
        // Assigns the alternative held with its own type, so numbers stay JSON numbers and text
        // stays a string.
        std::visit([&slot](auto&& x) { slot = x; }, entry.second);
    }
    nlohmann::json e{{"service", "social"}, {"event", "appEvent"}, {"name", name}, {"parameters", params}, {"time", Time::time()}};
    e["valueToSum"] = valueToSum ? nlohmann::json(*valueToSum) : nlohmann::json(nullptr);
    ServiceLog::Append(e);
}

void SocialSdk::SetInitFails(bool fails) { S().initFails = fails; }

void SocialSdk::NotifyGameShown(bool shown) {
    if (S().onHide) S().onHide(shown);
}

void SocialSdk::Reset() { S() = State{}; }

}  // namespace engine
