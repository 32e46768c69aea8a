#pragma once
#include <glm/glm.hpp>
#include <limits>

namespace engine {

// A rectangle on the gameplay plane z = 0, in world units; empty until set.
struct PlaneRect {
    glm::vec2 min{std::numeric_limits<float>::max()};
    glm::vec2 max{std::numeric_limits<float>::lowest()};

    glm::vec2 size() const { return max - min; }
    bool empty() const { return !(max.x >= min.x && max.y >= min.y); }
    // The smallest rectangle holding both (an empty one adds nothing).
    PlaneRect Union(const PlaneRect& other) const;
    PlaneRect Grown(float margin) const { return {min - glm::vec2(margin), max + glm::vec2(margin)}; }
};

// Where a perspective camera that looks straight along +z at the plane z = 0
// (no rotation) stands so that a level shows well in a window of any shape.
//
// The scene places its camera for one window shape, the design screen: from
// there it sees the design view, a rectangle of the plane. In another window
// the camera first moves back just enough for the whole design view to fit
// the usable part of the window (the window without its safe-area insets),
// centred there: the picture scales uniformly with the window and nothing of
// the design view is cut off; it never comes closer than at the design
// shape. Then, if the play bounds still do not fit inside the play area (the
// usable part without the bands kept for the interface), it moves further
// back until they do, and sideways as little as keeps them inside.
//
// The play bounds count as far as the design screen shows them clear of its
// own interface bands: the scene's framing is the level's intended picture,
// and what it leaves out (a floor running on past the screen's edge) is not
// pulled into view elsewhere. So in the design window itself, with no safe
// area, the camera stays exactly where the scene put it.
struct PlaneFraming {
    glm::vec3 designPosition{0.0f, 0.0f, -10.0f};  // z < 0: in front of the plane
    float fieldOfView = 60.0f;                       // vertical, degrees
    glm::vec2 designScreen{540.0f, 960.0f};          // pixels
    glm::vec2 screen{540.0f, 960.0f};                // the window now, pixels
    // Pixels along each edge, x top, y bottom, z left, w right.
    glm::vec4 safeArea{0.0f};  // not usable at all
    glm::vec4 playInsets{0.0f};  // kept clear of the play bounds, safe area included
    glm::vec4 designPlayInsets{0.0f};  // the same bands on the design screen, in its pixels
    PlaneRect playBounds;        // empty: only the design view is fitted

    // The play bounds as counted: cut to the design screen's play area (seen
    // from designPosition), a hair inside its edges. Empty when they miss it.
    PlaneRect CountedBounds() const;

    // The camera's position. A camera on or behind the plane, a degenerate
    // window or field of view, or non-finite numbers give designPosition.
    glm::vec3 Solve() const;

    // Window pixels (origin top left) of a point on the plane seen from a
    // camera at `position` with this field of view and screen.
    glm::vec2 ToScreen(const glm::vec3& position, glm::vec2 world) const;

private:
    bool Solvable() const;
    float TanHalfFov() const;
};

}  // namespace engine
