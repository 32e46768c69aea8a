#pragma once
#include <array>
#include <glm/glm.hpp>
#include <string_view>

#include "engine/core/EnumTraits.h"

namespace engine {

// One control point of a Spline. Positions and tangent handles are in the
// spline's space (see Spline::Space); the normal is the "up" of the curve
// there (a tube's seam, the facing of a ribbon).
struct SplinePoint {
    // How the two tangent handles of a Bezier point are kept (other curve
    // types ignore the handles).
    enum class PointType {
        SmoothMirrored,  // tangent2 is tangent mirrored through the position
        SmoothFree,      // opposite directions, each handle keeps its own length
        Broken,          // independent handles: a corner
    };

    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 0.0f, 1.0f};
    float size = 1.0f;
    glm::vec4 color{1.0f};
    glm::vec3 tangent{0.0f};   // handle before the point (a position)
    glm::vec3 tangent2{0.0f};  // handle after the point (a position)
    PointType type = PointType::SmoothMirrored;

    SplinePoint() = default;
    explicit SplinePoint(const glm::vec3& p, float pointSize = 1.0f)
        : position(p), size(pointSize), tangent(p), tangent2(p) {}

    template <class F>
    static void Reflect(F& f) {
        f("position", &SplinePoint::position);
        f("normal", &SplinePoint::normal);
        f("size", &SplinePoint::size);
        f("color", &SplinePoint::color);
        f("tangent", &SplinePoint::tangent);
        f("tangent2", &SplinePoint::tangent2);
        f("type", &SplinePoint::type);
    }
};

template <>
struct EnumTraits<SplinePoint::PointType> {
    static constexpr std::array<std::string_view, 3> names{"SmoothMirrored", "SmoothFree", "Broken"};
};

}  // namespace engine
