/*
 * Keeps each light in its render list from construction to destruction.
 */
#include "engine/render/Light.h"

#include "engine/core/GameObject.h"
#include "engine/render/RenderList.h"

namespace engine {

Light::Light() { RenderList<Light>::Add(this); }

Light::~Light() { RenderList<Light>::Remove(this); }

glm::vec3 Light::worldDirection() const {
    const glm::vec3 d = transform().rotation() * direction;
    const float len = glm::length(d);
    // A near-zero length would divide into infinities or NaN, so +z is used.
    return len > 1e-6f ? d / len : glm::vec3(0.0f, 0.0f, 1.0f);
}

}  // namespace engine
