#pragma once

// Registers every component type of the game under the name data files use.
void RegisterGameComponents();
