#pragma once
#include "app/Options.h"

// Runs the game without a window for a number of seconds of game time, with a
// fixed frame time, and writes the summary. Returns the process exit code.
int RunHeadless(const Options& options);
