#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

// A directional light: parallel rays along `direction`, given in the
// object's frame (so turning the object turns the light). The renderer uses
// the first four live lights; the ambient colour is RenderSettings'.
class Light : public Component {
public:
    Light();
    ~Light() override;

    glm::vec3 direction{0.0f, 0.0f, 1.0f};  // where the light travels
    glm::vec3 color{1.0f};
    float intensity = 1.0f;

    template <class F>
    static void Reflect(F& f) {
        f("direction", &Light::direction);
        f("color", &Light::color);
        f("intensity", &Light::intensity);
    }

    // The direction in world space, of unit length.
    glm::vec3 worldDirection() const;
};

}  // namespace engine
