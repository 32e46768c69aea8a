/*
 * Makes the cause of a loss readable while its OnGameOver event is delivered. RaiseLoss sets the
 * shared value, triggers the event and puts the former value back, which works because delivery is
 * synchronous.
 */
#include "framework/LossCause.h"

#include "framework/EventManager.h"
#include "framework/Events.h"

namespace Velmo::Settings {

namespace {
// Empty until a loss is raised.
std::optional<LossCause>& Current() {
    static std::optional<LossCause> cause;
    return cause;
}
}  // namespace

const char* LossCauseName(LossCause cause) {
    switch (cause) {
        case LossCause::Spikes: return "spikes";
        case LossCause::OutOfPlayArea: return "out of play area";
        case LossCause::Rock: return "rock";
        case LossCause::NoWinZone: return "no-win zone";
    }
    // Reached only by a value outside the enumerators.
    return "";
}

std::string LossCauseText(LossCause cause) {
    switch (cause) {
        case LossCause::Spikes: return "The head hit the spikes.";
        case LossCause::OutOfPlayArea: return "The head left the level.";
        case LossCause::Rock: return "A rock hit the body.";
        case LossCause::NoWinZone: return "She went through a no-win zone.";
    }
    return "";
}

void RaiseLoss(LossCause cause) {
    // Nested raises (a listener losing again) keep the outer cause once they end.
    const std::optional<LossCause> outer = Current();
    Current() = cause;
    Tech::EventManager::TriggerEvent(Events::OnGameOver, false);
    // If a Rock loss is raised while Spikes is being delivered, Spikes is back here; the outermost
    // raise restores empty.
    Current() = outer;
}

std::optional<LossCause> CurrentLossCause() { return Current(); }

}  // namespace Velmo::Settings
