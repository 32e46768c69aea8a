#pragma once
#include "app/Options.h"

// Runs the game in a window until the player closes it. Returns the exit code.
int RunWindow(const Options& options);
