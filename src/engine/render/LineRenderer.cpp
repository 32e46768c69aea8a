/*
 * Keeps a line's positions behind bounds checks and holds the line in its render list from
 * construction to destruction.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>

#include "engine/render/RenderList.h"

namespace engine {

LineRenderer::LineRenderer() { RenderList<LineRenderer>::Add(this); }

LineRenderer::~LineRenderer() { RenderList<LineRenderer>::Remove(this); }

void LineRenderer::SetPositionCount(int count) {
    const auto n = static_cast<size_t>(std::max(count, 0));
    // Copied before the resize, which may move the storage. Growing {a, b} to 4 gives {a, b, b,
    // b}; a negative count clears.
    const glm::vec3 fill = positions_.empty() ? glm::vec3(0.0f) : positions_.back();
    positions_.resize(n, fill);
}

void LineRenderer::SetPosition(int index, const glm::vec3& position) {
    if (index >= 0 && index < positionCount()) positions_[static_cast<size_t>(index)] = position;
}

glm::vec3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return glm::vec3(0.0f);
    return positions_[static_cast<size_t>(index)];
}

void LineRenderer::SetPositions(const std::vector<glm::vec3>& positions) { positions_.assign(positions.begin(), positions.end()); }

}  // namespace engine
