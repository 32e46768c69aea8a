#pragma once

// The game's composition root: registers every component type, the engine's
// groups and the game's, once and in one order, under the class names data
// files use, and hands the game manager the steps that live in the folders
// above the framework (palette pick, level reports, level builder). The window,
// the headless runner and the tests all start here. Safe to call again.
void RegisterGame();
