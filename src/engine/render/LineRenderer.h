#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

// A polyline through world-space positions, drawn as a ribbon facing the
// camera whose width and colour go from the start values at the first
// position to the end values at the last. Blended, after the opaque scene.
class LineRenderer : public Component {
public:
    LineRenderer();
    ~LineRenderer() override;

    float startWidth = 0.1f;
    float endWidth = 0.1f;
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f};
    bool loop = false;  // join the last position back to the first

    template <class F>
    static void Reflect(F& f) {
        f("startWidth", &LineRenderer::startWidth);
        f("endWidth", &LineRenderer::endWidth);
        f("startColor", &LineRenderer::startColor);
        f("endColor", &LineRenderer::endColor);
        f("loop", &LineRenderer::loop);
        f("positions", &LineRenderer::positions_);
    }

    int positionCount() const { return static_cast<int>(positions_.size()); }
    // New positions repeat the last one (or the origin); zero clears the line.
    void SetPositionCount(int count);
    // Ignored outside 0..positionCount-1.
    void SetPosition(int index, const glm::vec3& position);
    glm::vec3 GetPosition(int index) const;
    void SetPositions(const std::vector<glm::vec3>& positions);
    const std::vector<glm::vec3>& positions() const { return positions_; }
    // Both ends at once.
    void SetWidth(float width) { startWidth = endWidth = width; }
    void SetColor(const glm::vec4& color) { startColor = endColor = color; }

private:
    std::vector<glm::vec3> positions_;
};

}  // namespace engine
