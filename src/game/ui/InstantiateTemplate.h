#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Template.h"

// Makes a template's object at a world pose, at the top level of the scene.
class InstantiateTemplate : public engine::Component {
public:
    // Returns the new object, or none where there is no template or no runtime.
    static engine::GameObject* instantiate(const engine::TemplateRef& objectTemplate, const glm::vec3& position,
                                           const glm::quat& rotation);

    template <class F>
    static void Reflect(F&) {}
};
