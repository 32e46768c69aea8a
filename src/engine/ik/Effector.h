#pragma once
#include <array>
#include <string_view>

#include "engine/core/EnumTraits.h"

namespace engine {

// A hand an InteractionSystem moves.
enum class Effector { LeftHand, RightHand };

template <>
struct EnumTraits<Effector> {
    static constexpr std::array<std::string_view, 2> names{"LeftHand", "RightHand"};
};

}  // namespace engine
