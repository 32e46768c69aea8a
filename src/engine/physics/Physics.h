#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <limits>
#include <vector>

#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;

// Queries on the current PhysicsWorld (no world: nothing is hit). Each brings
// physics up to date with the scene first. A layer mask has bit n for layer n.
class Physics {
public:
    static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // The nearest extruded shape along a 3D ray (the camera's pointer ray):
    // the front face of a shape's depth range where the 2D point lies inside
    // it, or a side. A ray that starts inside a shape does not hit it.
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, uint32_t layerMask,
                        RaycastHit& hit, bool hitTriggers = false);
    // In the gameplay plane (line of sight, slice lines): the closest shape.
    static bool Raycast2D(const glm::vec2& origin, const glm::vec2& direction, float distance, uint32_t layerMask,
                          RaycastHit& hit, bool hitTriggers = true);
    // Every shape the segment crosses, one hit per Box2D shape, sorted by
    // distance when asked, otherwise in Box2D's order.
    static std::vector<RaycastHit> RaycastAll2D(const glm::vec2& origin, const glm::vec2& direction, float distance,
                                                uint32_t layerMask, bool sorted, bool hitTriggers = true);
    // Colliders that overlap the circle, each once, in Box2D's order.
    static std::vector<Collider*> OverlapCircle(const glm::vec2& center, float radius,
                                                uint32_t layerMask = kAllLayers, bool hitTriggers = true);
    // The first collider that contains the point, or null.
    static Collider* OverlapPoint(const glm::vec2& point, uint32_t layerMask = kAllLayers, bool hitTriggers = true);
};

}  // namespace engine
