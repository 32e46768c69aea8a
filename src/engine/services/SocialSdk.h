#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace engine {

// The social network's SDK: app activation and app events.
class SocialSdk {
public:
    using Value = std::variant<int, float, std::string>;
    using Parameters = std::map<std::string, Value>;

    // Starts the SDK; onInitComplete runs when it is done (successfully or not:
    // ask IsInitialized), onHideGame whenever the SDK's own screens hide or show the game.
    static void Init(std::function<void()> onInitComplete, std::function<void(bool isGameShown)> onHideGame = {});
    static bool IsInitialized();
    static void ActivateApp();
    static void LogAppEvent(const std::string& name, std::optional<float> valueToSum = std::nullopt,
                            const Parameters& parameters = {});

    // The local SDK starts at once; this makes its next starts fail (for tests
    // and for running without the service).
    static void SetInitFails(bool fails);
    // Tells the game it was hidden or shown, as the SDK's screens would.
    static void NotifyGameShown(bool shown);
    static void Reset();
};

}  // namespace engine
