/*
 * Converts between world space, eye space and screen pixels, with pixel y growing downwards and
 * depth measured along the camera's forward axis. Cameras enter a shared list while they exist,
 * and main() picks from it. The viewOffset shifts only the drawing matrix; point conversions and
 * rays start from the Transform's own position.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/RenderList.h"

namespace engine {

Camera::Camera() { RenderList<Camera>::Add(this); }

Camera::~Camera() { RenderList<Camera>::Remove(this); }

Camera* Camera::main() {
    // With several matching cameras, the first in list order wins.
    for (Camera* c : RenderList<Camera>::All())
        if (c->isActiveAndEnabled() && c->gameObject().CompareTag("MainCamera")) return c;
    return nullptr;
}

glm::vec2 Camera::screenSize() const {
    // At least one pixel each way, so aspect() and the pixel conversions never divide by zero.
    return {static_cast<float>(std::max(Screen::width(), 1)), static_cast<float>(std::max(Screen::height(), 1))};
}

float Camera::aspect() const {
    const glm::vec2 s = screenSize();
    return s.x / s.y;
}

namespace {
glm::mat4 WorldToEye(const glm::vec3& position, const glm::quat& rotation) {
    const glm::mat4 pose = glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation);
    // The camera looks along its +z; OpenGL's eye space looks along -z.
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(pose);
}
}  // namespace

glm::mat4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    return WorldToEye(t.position(), t.rotation());
}

glm::vec3 Camera::viewPosition() const {
    const Transform& t = transform();
    if (viewOffset == glm::vec3(0.0f)) return t.position();
    return t.position() + t.rotation() * viewOffset;
}

glm::mat4 Camera::drawViewProjectionMatrix() const {
    return projectionMatrix() * WorldToEye(viewPosition(), transform().rotation());
}

glm::mat4 Camera::projectionMatrix() const {
    // The projection divides by the tangent of half this angle, which is 0 at 0 degrees and
    // unbounded at 180.
    const float fov = glm::radians(std::clamp(fieldOfView, 0.01f, 179.0f));
    const float nearPlane = std::max(nearClipPlane, 1e-4f);
    // Keeps the depth range from collapsing: near 0.1 with far 0.05 gives far 0.1001.
    const float farPlane = std::max(farClipPlane, nearPlane * 1.001f);
    return glm::perspective(fov, aspect(), nearPlane, farPlane);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const glm::vec4 eye = worldToCameraMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = projectionMatrix() * eye;
    const float depth = -eye.z;
    // w equals the depth, so it is near 0 in the camera's own plane. Behind the camera it is
    // negative and the pixel comes out mirrored; the returned depth's sign tells the caller.
    const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    const glm::vec2 ndc = glm::vec2(clip) / w;
    const glm::vec2 s = screenSize();
    return {(ndc.x * 0.5f + 0.5f) * s.x, (0.5f - ndc.y * 0.5f) * s.y, depth};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    const glm::vec2 s = screenSize();
    const glm::vec2 ndc{screen.x / s.x * 2.0f - 1.0f, 1.0f - screen.y / s.y * 2.0f};
    // Needs the same clamp as projectionMatrix(), or this would stop being the inverse of
    // WorldToScreenPoint. At 90 degrees tanHalf is 1, so at depth 10 the top edge lies 10 above
    // the axis.
    const float tanHalf = std::tan(glm::radians(std::clamp(fieldOfView, 0.01f, 179.0f)) * 0.5f);
    // Eye space of the camera itself: x right, y up, z forward.
    const glm::vec3 local{ndc.x * tanHalf * aspect() * screen.z, ndc.y * tanHalf * screen.z, screen.z};
    const Transform& t = transform();
    return t.position() + t.rotation() * local;
}

Ray Camera::ScreenPointToRay(glm::vec2 pixels) const {
    const float nearPlane = std::max(nearClipPlane, 1e-4f);
    const glm::vec3 nearPoint = ScreenToWorldPoint({pixels, nearPlane});
    // One unit deeper through the same pixel, so the difference is at least 1 long and can be
    // normalized. The ray itself starts on the near plane.
    const glm::vec3 farPoint = ScreenToWorldPoint({pixels, nearPlane + 1.0f});
    return {nearPoint, glm::normalize(farPoint - nearPoint)};
}

}  // namespace engine
