#include "engine/gui/UiShapes.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// The star's outline in the unit square, y down: ten corners, outer and
// inner in turn, starting at the top point. The rounding radius is taken off
// the corners' distance so the rounded star still reaches the square's edge.
constexpr float kStarRound = 0.06f;
constexpr float kStarOuter = 0.5f - kStarRound;
constexpr float kStarInner = kStarOuter * 0.5f;

struct StarOutline {
    float x[10], y[10];
    StarOutline() {
        for (int i = 0; i < 10; ++i) {
            const float r = i % 2 == 0 ? kStarOuter : kStarInner;
            const float a = -1.5707963f + static_cast<float>(i) * 0.6283185f;
            x[i] = 0.5f + r * std::cos(a);
            // Lowered a little, so the lower points' ends sit as far from
            // the bottom as the top point from the top (cos 36 degrees).
            y[i] = 0.5f + r * std::sin(a) + 0.5f * kStarOuter * (1.0f - 0.809017f);
        }
    }
    // Signed distance to the outline: negative inside.
    float Distance(float u, float v) const {
        float best = 1e9f;
        bool inside = false;
        for (int i = 0, j = 9; i < 10; j = i++) {
            const float ex = x[i] - x[j], ey = y[i] - y[j];
            const float px = u - x[j], py = v - y[j];
            const float t = std::clamp((px * ex + py * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
            best = std::min(best, std::hypot(px - ex * t, py - ey * t));
            if ((y[i] > v) != (y[j] > v) && u < x[j] + (v - y[j]) * ex / ey) inside = !inside;
        }
        return inside ? -best : best;
    }
};

const StarOutline& Outline() {
    static const StarOutline outline;
    return outline;
}

}  // namespace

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

std::shared_ptr<const Image> UiShapes::Star() {
    static const std::shared_ptr<const Image> star = [] {
        auto img = std::make_shared<Image>();
        const int n = kStarSize;
        img->width = n;
        img->height = n;
        img->rgba.assign(static_cast<size_t>(n) * n * 4, 255);
        const StarOutline& outline = Outline();
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                const float d = outline.Distance((x + 0.5f) / n, (y + 0.5f) / n) - kStarRound;
                const float coverage = std::clamp(0.5f - d * n, 0.0f, 1.0f);
                img->rgba[(static_cast<size_t>(y) * n + x) * 4 + 3] = static_cast<uint8_t>(std::lround(coverage * 255.0f));
            }
        return std::shared_ptr<const Image>(std::move(img));
    }();
    return star;
}

bool UiShapes::InStar(float u, float v) { return Outline().Distance(u, v) <= kStarRound; }

}  // namespace engine
