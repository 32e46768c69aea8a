/*
 * Works out quad corners on the CPU, from the eye position for ribbons and from the camera's axes
 * for billboards. Both methods append to the caller's vector without clearing it, so their quads
 * can share one batch, and neither keeps anything between calls.
 */
#include "engine/render/FacingQuads.h"

#include <cmath>

namespace engine {

void FacingQuads::AppendRibbon(const RibbonPoint* p, size_t count, bool loop, const glm::vec3& eye,
                               std::vector<ColorVertex>& out) {
    if (count < 2) return;
    // Closing a line of two points would draw its one segment twice.
    const bool closed = loop && count > 2;
    glm::vec3 lastSide{0.0f, 1.0f, 0.0f};
    glm::vec3 firstLeft{0.0f}, firstRight{0.0f}, prevLeft{0.0f}, prevRight{0.0f};
    for (size_t i = 0; i < count; ++i) {
        const glm::vec3 before = (i > 0) ? p[i - 1].position : (closed ? p[count - 1].position : p[i].position);
        const glm::vec3 after = (i + 1 < count) ? p[i + 1].position : (closed ? p[0].position : p[i].position);
        // Spans both neighbours, so the ribbon bends evenly at a joint; an open end uses its one
        // segment.
        glm::vec3 tangent = after - before;
        glm::vec3 side = glm::cross(tangent, eye - p[i].position);
        const float len = glm::length(side);
        // Along the view or not moving: keep the previous direction across.
        side = len > 1e-9f ? side / len : lastSide;
        lastSide = side;
        const glm::vec3 half = side * (p[i].width * 0.5f);
        const glm::vec3 left = p[i].position + half;
        const glm::vec3 right = p[i].position - half;
        if (i == 0) {
            firstLeft = left;
            firstRight = right;
        } else {
            // Left, right, right, left walks around the quad; swapping the last two would make its
            // edges cross.
            out.push_back({prevLeft, p[i - 1].color});
            out.push_back({prevRight, p[i - 1].color});
            out.push_back({right, p[i].color});
            out.push_back({left, p[i].color});
        }
        prevLeft = left;
        prevRight = right;
    }
    if (closed) {
        out.push_back({prevLeft, p[count - 1].color});
        out.push_back({prevRight, p[count - 1].color});
        out.push_back({firstRight, p[0].color});
        out.push_back({firstLeft, p[0].color});
    }
}

void FacingQuads::AppendBillboard(const Billboard& b, const glm::vec3& right, const glm::vec3& up,
                                  std::vector<ColorVertex>& out) {
    const float half = b.size * 0.5f;
    const float c = std::cos(b.rotation) * half;
    const float s = std::sin(b.rotation) * half;
    // With size 2 and a quarter turn, c is 0 and s is 1: r becomes up and u becomes minus right.
    const glm::vec3 r = right * c + up * s;   // the turned right, half a side long
    const glm::vec3 u = up * c - right * s;   // the turned up
    out.push_back({b.position - r - u, b.color});
    out.push_back({b.position + r - u, b.color});
    out.push_back({b.position + r + u, b.color});
    out.push_back({b.position - r + u, b.color});
}

}  // namespace engine
