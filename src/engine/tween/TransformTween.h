#pragma once
#include <glm/glm.hpp>

#include "engine/tween/TweenState.h"

namespace engine {

class Transform;

// Moves or scales a scene object: its world position, local position or local scale.
class TransformTween : public TweenState {
public:
    enum class Property { Position, LocalPosition, LocalScale };

    TransformTween(ObjectRef target, Property property, const glm::vec3& to);

protected:
    bool Begin() override;
    void Apply(double eased) override;

private:
    glm::vec3 Read(Transform& t) const;
    Property property_;
    glm::vec3 to_;
    glm::vec3 from_{0.0f};
    glm::vec3 end_{0.0f};
};

}  // namespace engine
