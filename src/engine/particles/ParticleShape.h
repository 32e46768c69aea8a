#pragma once
#include <array>
#include <string_view>

#include "engine/core/EnumTraits.h"

namespace engine {

// Where a particle system emits from, in its object's frame:
// Point: from the object's position, in every direction.
// Circle: from a disc of `radius` in the object's x-y plane (the gameplay plane), outwards.
// Cone: from a disc of `radius` across the object's up axis (+y), within `angle` degrees of it.
// Sphere: from a ball of `radius`, outwards.
enum class ParticleShape { Point, Circle, Cone, Sphere };

template <>
struct EnumTraits<ParticleShape> {
    static constexpr std::array<std::string_view, 4> names{"Point", "Circle", "Cone", "Sphere"};
};

}  // namespace engine
