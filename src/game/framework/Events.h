/*
 * Numbers the level-wide events and gives each a text name, which EventManager uses to forward
 * triggers.
 */
#pragma once
#include <array>
#include <string_view>

#include "engine/core/EnumTraits.h"

namespace Velmo::Settings {

// The moments that matter to the whole level.
enum class Events {
    OnGameStart = 0,
    OnGameOver = 1,
    OnSlicePointsDetermined = 2,
    OnTargetReachedGoal = 3,
    OnSliceableReached = 4,
};

}  // namespace Velmo::Settings

template <>
struct engine::EnumTraits<Velmo::Settings::Events> {
    // Names follow the enum values 0 to 4, so index 3 reads OnTargetReachedGoal.
    static constexpr std::array<std::string_view, 5> names{"OnGameStart", "OnGameOver", "OnSlicePointsDetermined",
                                                           "OnTargetReachedGoal", "OnSliceableReached"};
};
