#include "engine/gui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"

namespace engine {

float Canvas::scaleFactor() const {
    const float sw = static_cast<float>(std::max(1, Screen::width()));
    const float sh = static_cast<float>(std::max(1, Screen::height()));
    const float rw = std::max(1.0f, referenceResolution.x);
    const float rh = std::max(1.0f, referenceResolution.y);
    const float m = std::clamp(std::isfinite(match) ? match : 0.0f, 0.0f, 1.0f);
    // Blend in log space so that half way between a 2x wider and a 2x taller
    // screen gives 1, not 1.25.
    const float logScale = (1.0f - m) * std::log2(sw / rw) + m * std::log2(sh / rh);
    return std::exp2(logScale);
}

glm::vec2 Canvas::size() const {
    const float s = scaleFactor();
    return glm::vec2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height())) / s;
}

}  // namespace engine
