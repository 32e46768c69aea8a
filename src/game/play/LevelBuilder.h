#pragma once
#include "levels/GameConstant.h"
#include "levels/LevelConfig.h"

// Places a level in the scene: the head/body pairs, linked to each other (and
// each head to the scene's help bubble), the props, and the ropes.
class LevelBuilder {
public:
    // Builds the level under a new root "LEVEL". A level that does not match
    // the templates stops at the first mismatch with an error in the log;
    // what was already placed stays.
    static void Build(const LevelConfig& levelConfig, const GameConstant& gameConstant);
};
