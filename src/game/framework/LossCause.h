#pragma once
#include <optional>
#include <string>

namespace Velmo::Settings {

// Why an attempt was lost: shown on the result panel and written to the run
// summary, so that "Try again!" is never the whole story.
enum class LossCause { Spikes, OutOfPlayArea, Rock, NoWinZone };

// The cause as the run summary names it: "spikes", "out of play area", "rock", "no-win zone".
const char* LossCauseName(LossCause cause);
// The line the result panel shows under "Try again!".
std::string LossCauseText(LossCause cause);

// Raises OnGameOver with false, and lets everyone who hears that event ask
// why for as long as it is being delivered.
void RaiseLoss(LossCause cause);
// The cause of the loss being delivered now, or nothing (a win, or a loss
// raised without a cause).
std::optional<LossCause> CurrentLossCause();

}  // namespace Velmo::Settings
