/*
 * Works out a canvas's scale and logical size from the current screen at each call, with nothing
 * cached. size() divides the screen rectangle by the scale that ScaleFactorFor() gives for that
 * same rectangle.
 */
#include "engine/gui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"

namespace engine {

glm::vec4 Canvas::screenRect() const {
    if (fitSafeArea) return Screen::safeRect();
    return {0.0f, 0.0f, static_cast<float>(std::max(1, Screen::width())),
            static_cast<float>(std::max(1, Screen::height()))};
}

float Canvas::scaleFactor() const {
    const glm::vec4 area = screenRect();
    return ScaleFactorFor({area.z, area.w});
}

float Canvas::ScaleFactorFor(glm::vec2 size) const {
    // The floors of 1 keep zero out of the divisions and the logarithms below.
    const float sw = std::max(1.0f, size.x);
    const float sh = std::max(1.0f, size.y);
    const float rw = std::max(1.0f, referenceResolution.x);
    const float rh = std::max(1.0f, referenceResolution.y);
    if (scaleMode == ScaleMode::Expand) return std::min(sw / rw, sh / rh);
    // A NaN would pass through clamp, so a match that is not finite counts as 0.
    const float m = std::clamp(std::isfinite(match) ? match : 0.0f, 0.0f, 1.0f);
    // Blend in log space so that half way between a 2x wider and a 2x taller
    // screen gives 1, not 1.25.
    const float logScale = (1.0f - m) * std::log2(sw / rw) + m * std::log2(sh / rh);
    // For 1080x960 against 540x960 with match 0.5, the logs are 1 and 0, the blend 0.5 and the
    // scale about 1.41.
    return std::exp2(logScale);
}

glm::vec2 Canvas::size() const {
    const glm::vec4 area = screenRect();
    return glm::vec2(area.z, area.w) / scaleFactor();
}

}  // namespace engine
