#include "engine/render/PlaneFraming.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace engine {
namespace {

// x, y, width, height in pixels of the screen without `insets`; the whole
// screen when they leave less than a pixel.
glm::vec4 Inside(glm::vec2 screen, const glm::vec4& insets) {
    glm::vec4 in = insets;
    for (int i = 0; i < 4; ++i) in[i] = std::isfinite(in[i]) ? std::max(in[i], 0.0f) : 0.0f;
    const float w = screen.x - in.z - in.w;
    const float h = screen.y - in.x - in.y;
    if (w < 1.0f || h < 1.0f) return {0.0f, 0.0f, screen.x, screen.y};
    return {in.z, in.x, w, h};
}

bool Finite(const glm::vec2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }

}  // namespace

PlaneRect PlaneRect::Union(const PlaneRect& other) const {
    if (other.empty()) return *this;
    if (empty()) return other;
    return {glm::min(min, other.min), glm::max(max, other.max)};
}

bool PlaneFraming::Solvable() const {
    const float d0 = -designPosition.z;
    return d0 > 0.0f && std::isfinite(d0) && std::isfinite(fieldOfView) && Finite(glm::vec2(designPosition)) &&
           Finite(screen) && Finite(designScreen) && screen.x >= 1.0f && screen.y >= 1.0f && designScreen.x >= 1.0f &&
           designScreen.y >= 1.0f;
}

float PlaneFraming::TanHalfFov() const {
    return std::tan(std::clamp(fieldOfView, 0.01f, 179.0f) * 3.14159265358979f / 360.0f);
}

PlaneRect PlaneFraming::CountedBounds() const {
    if (playBounds.empty() || !Finite(playBounds.min) || !Finite(playBounds.max) || !Solvable()) return {};
    // The design screen's play area on the plane, from the scene's camera.
    const glm::vec4 area = Inside(designScreen, designPlayInsets);
    const float k0 = designScreen.y * 0.5f / (-designPosition.z * TanHalfFov());
    const glm::vec2 c(designPosition);
    const glm::vec2 half = designScreen * 0.5f;
    constexpr float kHair = 1e-3f;  // world units: inside the edges, whatever the rounding
    const PlaneRect shown{{c.x + (area.x - half.x) / k0 + kHair, c.y + (half.y - area.y - area.w) / k0 + kHair},
                          {c.x + (area.x + area.z - half.x) / k0 - kHair, c.y + (half.y - area.y) / k0 - kHair}};
    const PlaneRect cut{glm::max(playBounds.min, shown.min), glm::min(playBounds.max, shown.max)};
    return cut.empty() ? PlaneRect{} : cut;
}

glm::vec3 PlaneFraming::Solve() const {
    if (!Solvable()) return designPosition;
    const float d0 = -designPosition.z;
    const float tanHalf = TanHalfFov();
    const float halfHeight = screen.y * 0.5f;
    const glm::vec2 half = screen * 0.5f;

    // The design view scaled to fit the usable part of the window: the
    // distance for that, and the place that centres it there.
    const glm::vec4 usable = Inside(screen, safeArea);
    const float fit = std::min(usable.z / designScreen.x, usable.w / designScreen.y);
    float distance = d0 * (screen.y / designScreen.y) / fit;

    // Plane rectangles that must lie whole in pixel areas (x, y, width,
    // height): the design view in the usable part, a hair inside its edges so
    // that rounding never moves a camera that fits exactly, and the counted
    // play bounds in the play area.
    struct Keep {
        PlaneRect world;
        glm::vec4 area;
    };
    constexpr float kHair = 1e-3f;
    const float designHalfHeight = d0 * tanHalf;
    const glm::vec2 designHalf{designHalfHeight * designScreen.x / designScreen.y, designHalfHeight};
    std::vector<Keep> keep{{{glm::vec2(designPosition) - designHalf + kHair, glm::vec2(designPosition) + designHalf - kHair},
                            usable}};
    const PlaneRect bounds = CountedBounds();
    if (!bounds.empty()) keep.push_back({bounds, Inside(screen, glm::max(playInsets, safeArea))});

    // Screen x = W/2 + (x - cx) k and screen y = H/2 - (y - cy) k, k pixels
    // a unit. Every pair of rectangles must leave room for one centre: the
    // right edge of one and the left edge of another (itself too) no further
    // apart, k times, than the right side of its area from the left side of
    // the other's; likewise top and bottom. That caps k, and so sets the
    // least distance.
    for (const Keep& i : keep)
        for (const Keep& j : keep) {
            const float across = i.world.max.x - j.world.min.x, acrossRoom = i.area.x + i.area.z - j.area.x;
            const float up = i.world.max.y - j.world.min.y, upRoom = j.area.y + j.area.w - i.area.y;
            if (across > 0.0f && acrossRoom > 0.0f) distance = std::max(distance, across / acrossRoom * halfHeight / tanHalf);
            if (up > 0.0f && upRoom > 0.0f) distance = std::max(distance, up / upRoom * halfHeight / tanHalf);
        }
    const float k = halfHeight / (distance * tanHalf);  // pixels per world unit

    glm::vec2 centre{designPosition.x - (2.0f * usable.x + usable.z - screen.x) / (2.0f * k),
                     designPosition.y - (screen.y - 2.0f * usable.y - usable.w) / (2.0f * k)};
    glm::vec2 lo{std::numeric_limits<float>::lowest()}, hi{std::numeric_limits<float>::max()};
    for (const Keep& r : keep) {
        lo = glm::max(lo, glm::vec2(r.world.max.x - (r.area.x + r.area.z - half.x) / k,
                                    r.world.max.y - (halfHeight - r.area.y) / k));
        hi = glm::min(hi, glm::vec2(r.world.min.x + (half.x - r.area.x) / k,
                                    r.world.min.y + (r.area.y + r.area.w - halfHeight) / k));
    }
    for (int i = 0; i < 2; ++i)
        centre[i] = lo[i] <= hi[i] ? std::clamp(centre[i], lo[i], hi[i]) : 0.5f * (lo[i] + hi[i]);
    return {centre, -distance};
}

glm::vec2 PlaneFraming::ToScreen(const glm::vec3& position, glm::vec2 world) const {
    const float k = screen.y * 0.5f / (-position.z * TanHalfFov());
    return {screen.x * 0.5f + (world.x - position.x) * k, screen.y * 0.5f - (world.y - position.y) * k};
}

}  // namespace engine
