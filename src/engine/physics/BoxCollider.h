#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A rectangle of size.x by size.y, extruded over size.z by default.
class BoxCollider : public Collider {
public:
    template <class F>
    static void Reflect(F& f) {
        Collider::Reflect(f);
        f("size", &BoxCollider::size_);
    }

    const glm::vec3& size() const { return size_; }
    void SetSize(const glm::vec3& size);

protected:
    void BuildShapes(ShapeList& out, const glm::vec3& scale) const override;
    float NaturalDepth() const override { return size_.z; }

private:
    glm::vec3 size_{1.0f};
};

}  // namespace engine
