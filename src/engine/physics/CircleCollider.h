#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A circle, scaled by the larger of the object's x and y scale; extruded over
// its diameter by default.
class CircleCollider : public Collider {
public:
    template <class F>
    static void Reflect(F& f) {
        Collider::Reflect(f);
        f("radius", &CircleCollider::radius_);
    }

    float radius() const { return radius_; }
    void SetRadius(float radius);

protected:
    void BuildShapes(ShapeList& out, const glm::vec3& scale) const override;
    float NaturalDepth() const override { return 2.0f * radius_; }

private:
    float radius_ = 0.5f;
};

}  // namespace engine
