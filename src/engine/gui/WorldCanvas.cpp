/*
 * Maps a screen point onto the canvas by meeting the camera's ray with the plane through the
 * object's position, facing along its local z.
 */
#include "engine/gui/WorldCanvas.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace engine {

Camera* WorldCanvas::camera() const {
    if (Camera* own = worldCamera.get()) return own;
    return Camera::main();
}

bool WorldCanvas::ScreenPointToLocalPoint(glm::vec2 screen, glm::vec2& local) const {
    const Camera* cam = camera();
    if (!cam) return false;
    const Ray ray = cam->ScreenPointToRay(screen);
    const glm::vec3 normal = transform().rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
    const float along = glm::dot(normal, ray.direction);
    // A ray nearly parallel to the plane would make the division below blow up.
    if (std::abs(along) < 1e-6f) return false;
    const float distance = glm::dot(normal, transform().position() - ray.origin) / along;
    // Negative means the plane is behind the ray's origin; the negated test refuses NaN as well.
    if (!(distance >= 0.0f)) return false;
    const glm::vec3 hit = transform().InverseTransformPoint(ray.GetPoint(distance));
    local = {hit.x, hit.y};
    return true;
}

}  // namespace engine
