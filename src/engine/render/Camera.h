#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/Ray.h"

namespace engine {

// A perspective camera at its object's pose, looking along the object's +z
// with +y up: x grows to the right of the screen and y upwards. Screen points
// are in window pixels with the origin at the top left (as InputEvent), over
// the size engine::Screen reports, so the maths works without a window.
class Camera : public Component {
public:
    Camera();
    ~Camera() override;

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    glm::vec4 backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
    // With an alpha above zero, the background is a sky: this colour at the
    // top of the screen fading to backgroundColor at the bottom (the alpha
    // is how much of it the top shows).
    glm::vec4 backgroundTopColor{0.0f};
    // Moves the drawn view only, in the camera's own axes (x right, y up,
    // z forward): a shake of the picture. Pointer rays, screen points and
    // everything else keep to the camera's object; zero unless a shake runs.
    glm::vec3 viewOffset{0.0f};

    template <class F>
    static void Reflect(F& f) {
        f("fieldOfView", &Camera::fieldOfView);
        f("nearClipPlane", &Camera::nearClipPlane);
        f("farClipPlane", &Camera::farClipPlane);
        f("backgroundColor", &Camera::backgroundColor);
        f("backgroundTopColor", &Camera::backgroundTopColor);
    }

    // The first live camera, in creation order, whose object is tagged
    // "MainCamera"; null when there is none.
    static Camera* main();

    // Width over height of the screen.
    float aspect() const;
    glm::vec2 screenSize() const;
    // World to eye space (OpenGL's: the camera looks along -z there).
    glm::mat4 worldToCameraMatrix() const;
    // Eye to clip space, depth -1..1 between the clip planes.
    glm::mat4 projectionMatrix() const;
    glm::mat4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }
    // Where the picture is drawn from: the camera's position moved by viewOffset.
    glm::vec3 viewPosition() const;
    // What the renderer draws with: as viewProjectionMatrix, from viewPosition.
    glm::mat4 drawViewProjectionMatrix() const;

    // The ray from the near plane through a pixel.
    Ray ScreenPointToRay(glm::vec2 pixels) const;
    // Pixels (x, y) and, in z, the distance in front of the camera along its
    // view axis (negative behind it).
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    // The inverse: the point `screen.z` units in front of the camera on the
    // line through pixel (screen.x, screen.y).
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
};

}  // namespace engine
