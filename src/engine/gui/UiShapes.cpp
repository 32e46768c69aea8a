#include "engine/gui/UiShapes.h"

#include <algorithm>
#include <cmath>

namespace engine {

std::shared_ptr<const Image> UiShapes::Circle() {
    static const std::shared_ptr<const Image> circle = [] {
        auto img = std::make_shared<Image>();
        const int n = kCircleSize;
        img->width = n;
        img->height = n;
        img->rgba.assign(static_cast<size_t>(n) * n * 4, 255);
        const float c = n * 0.5f;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                const float d = std::hypot(x + 0.5f - c, y + 0.5f - c);
                const float coverage = std::clamp(c - d + 0.5f, 0.0f, 1.0f);
                img->rgba[(static_cast<size_t>(y) * n + x) * 4 + 3] = static_cast<uint8_t>(std::lround(coverage * 255.0f));
            }
        return std::shared_ptr<const Image>(std::move(img));
    }();
    return circle;
}

}  // namespace engine
