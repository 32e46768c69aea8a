#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

// Leaves a ribbon behind its moving object: after each frame's moves
// (LateUpdate) it drops a point where the object is once it has gone
// minVertexDistance from the last one, and forgets points older than `time`
// seconds of game time. The ribbon runs from the object (start width and
// colour) to the oldest point (end width and colour), facing the camera.
class TrailRenderer : public Component {
public:
    struct Point {
        glm::vec3 position{0.0f};
        double time = 0.0;  // game time it was dropped
    };

    TrailRenderer();
    ~TrailRenderer() override;

    float time = 0.5f;  // seconds a point lives
    float startWidth = 0.2f;
    float endWidth = 0.0f;
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
    float minVertexDistance = 0.1f;
    bool emitting = true;  // false: no new points; the old ones still fade out

    template <class F>
    static void Reflect(F& f) {
        f("time", &TrailRenderer::time);
        f("startWidth", &TrailRenderer::startWidth);
        f("endWidth", &TrailRenderer::endWidth);
        f("startColor", &TrailRenderer::startColor);
        f("endColor", &TrailRenderer::endColor);
        f("minVertexDistance", &TrailRenderer::minVertexDistance);
        f("emitting", &TrailRenderer::emitting);
    }

    // Forgets every point (a teleported object leaves no streak).
    void Clear() { points_.clear(); }
    // Oldest first.
    const std::vector<Point>& points() const { return points_; }

    void LateUpdate() override;

private:
    std::vector<Point> points_;
};

}  // namespace engine
