#pragma once

// The haptics the game plays.
enum class HapticKind { LightImpact, MediumImpact, HeavyImpact, Failure };
