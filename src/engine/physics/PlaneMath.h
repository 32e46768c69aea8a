#pragma once
// Conversions between the scene's 3D poses and Box2D's plane (internal to physics).
#include <box2d/b2_math.h>

#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Transform.h"

namespace engine::plane {

inline b2Vec2 ToB2(const glm::vec2& v) { return {v.x, v.y}; }
inline b2Vec2 ToB2(const glm::vec3& v) { return {v.x, v.y}; }
inline glm::vec2 ToVec2(const b2Vec2& v) { return {v.x, v.y}; }
inline glm::vec3 ToVec3(const b2Vec2& v, float z = 0.0f) { return {v.x, v.y, z}; }

// The turn about z of a rotation, in radians: exact for a rotation about z
// alone, the Euler z angle otherwise.
inline float AngleOf(const glm::quat& q) {
    if (q.x == 0.0f && q.y == 0.0f) return 2.0f * std::atan2(q.z, q.w);
    return glm::radians(QuatToEuler(q).z);
}

// `q` with its turn about z replaced by the angle whose cosine and sine are
// (c, s); the rotation about x and y is kept.
inline glm::quat WithAngle(const glm::quat& q, float c, float s) {
    if (q.x == 0.0f && q.y == 0.0f) {
        // Half-angle from the cosine and sine, without trigonometry.
        const float w = std::sqrt(std::max(0.0f, 0.5f * (1.0f + c)));
        const float z = w > 1e-3f ? 0.5f * s / w : std::copysign(std::sqrt(std::max(0.0f, 0.5f * (1.0f - c))), s);
        return {w, 0.0f, 0.0f, z};
    }
    const glm::vec3 e = QuatToEuler(q);
    return EulerToQuat({e.x, e.y, glm::degrees(std::atan2(s, c))});
}

inline glm::vec2 Rotate(float c, float s, glm::vec2 v) { return {c * v.x - s * v.y, s * v.x + c * v.y}; }

}  // namespace engine::plane
