/*
 * Keeps a time-ordered list of trail points, dropping expired ones from the front and appending at
 * the back.
 */
#include "engine/render/TrailRenderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/RenderList.h"

namespace engine {

TrailRenderer::TrailRenderer() { RenderList<TrailRenderer>::Add(this); }

TrailRenderer::~TrailRenderer() { RenderList<TrailRenderer>::Remove(this); }

void TrailRenderer::LateUpdate() {
    const double now = Time::time();
    // Points are appended in time order, so the first one still young enough ends the expired run.
    // This runs before the emitting check, so a stopped trail keeps shrinking.
    const auto expired = std::find_if(points_.begin(), points_.end(),
                                      [&](const Point& p) { return now - p.time <= static_cast<double>(time); });
    points_.erase(points_.begin(), expired);
    if (!emitting) return;
    const glm::vec3 here = transform().position();
    if (points_.empty() || glm::distance(points_.back().position, here) >= minVertexDistance) points_.push_back({here, now});
}

}  // namespace engine
