#pragma once
#include <optional>
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

// A convex polygon of 3 to 8 points in the object's plane. Points closer than
// a few millimetres are welded; a concave outline is replaced by its convex
// hull (with a warning). A polygon that cannot be made (too few or too many
// points, no area) logs an error naming the object and has no collision.
class PolygonCollider : public Collider {
public:
    template <class F>
    static void Reflect(F& f) {
        Collider::Reflect(f);
        f("points", &PolygonCollider::points_);
    }

    const std::vector<glm::vec2>& points() const { return points_; }
    void SetPoints(std::vector<glm::vec2> points);

protected:
    void BuildShapes(ShapeList& out, const glm::vec3& scale) const override;
    float NaturalDepth() const override { return 1.0f; }

private:
    std::vector<glm::vec2> points_;
    mutable std::optional<std::vector<glm::vec2>> reported_;  // points last complained about
};

}  // namespace engine
