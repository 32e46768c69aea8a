/*
 * Numbers the particle effects and the sounds, and gives each enum a table of names through
 * engine::EnumTraits.
 */
#pragma once
#include <array>
#include <string_view>

#include "engine/core/EnumTraits.h"

// The game's particle effects and sounds, by name.
enum class Particles { Confetti = 0, TapLocation = 1, Regrowth = 2, Slice = 3, Love = 4, BubbleBurst = 5, RopeSlice = 6, RockImpact = 7,
                       StrokeStop = 8, HeadLost = 9 };
enum class Sounds { SliceSound = 0, WritingSound = 1, WinSound = 2, StrokeStop = 3, HeadLost = 4 };

template <>
struct engine::EnumTraits<Particles> {
    // The names stand in the order of the values: place 7 holds "RockImpact" for RockImpact = 7. A
    // new value needs its name here and a larger array size.
    static constexpr std::array<std::string_view, 10> names{"Confetti",  "TapLocation", "Regrowth",
                                                            "Slice",     "Love",        "BubbleBurst",
                                                            "RopeSlice", "RockImpact",  "StrokeStop",
                                                            "HeadLost"};
};

template <>
struct engine::EnumTraits<Sounds> {
    // The same order holds here: StrokeStop is 3 among the sounds but 8 among the particles.
    static constexpr std::array<std::string_view, 5> names{"SliceSound", "WritingSound", "WinSound", "StrokeStop",
                                                           "HeadLost"};
};
