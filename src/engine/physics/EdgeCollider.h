#pragma once
#include <optional>
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

// A line through `points`: an open chain of two-sided segments, or with
// `loop` a closed outline that is solid from outside. It has no area (no
// mass) and is extruded over a depth of 1 by default. Fewer than 2 points (3
// for a loop) or two consecutive points at the same place log an error
// naming the object and make no shape.
class EdgeCollider : public Collider {
public:
    template <class F>
    static void Reflect(F& f) {
        Collider::Reflect(f);
        f("points", &EdgeCollider::points_);
        f("loop", &EdgeCollider::loop_);
    }

    const std::vector<glm::vec2>& points() const { return points_; }
    void SetPoints(std::vector<glm::vec2> points);
    bool loop() const { return loop_; }
    void SetLoop(bool loop);

protected:
    void BuildShapes(ShapeList& out, const glm::vec3& scale) const override;
    float NaturalDepth() const override { return 1.0f; }

private:
    std::vector<glm::vec2> points_;
    bool loop_ = false;
    mutable std::optional<std::vector<glm::vec2>> reported_;  // points last complained about
};

}  // namespace engine
