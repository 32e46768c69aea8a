#pragma once
#include <glm/glm.hpp>
#include <vector>

class b2Body;
class b2Fixture;

namespace engine {

class Collider;

// Where a collider puts its shapes while it is built: each call makes one
// Box2D fixture on the body, placed by the collider's pose relative to the
// body. Sizes below a small minimum make nothing (a shape scaled to zero);
// polygons and outlines must come validated (see PolygonHull). A list made
// to measure makes no fixture: it only grows a box around the shapes.
class ShapeList {
public:
    // Smallest box side and circle radius that still make a shape.
    static constexpr float kMinSize = 1e-3f;

    // `offset` and `angle` (radians) place the collider's frame in the body's frame.
    ShapeList(b2Body& body, const Collider& collider, glm::vec2 offset, float angle, std::vector<b2Fixture*>& out);
    // Measures instead: `offset` and `angle` place the collider's frame in
    // the frame the box is kept in.
    ShapeList(const Collider& collider, glm::vec2 offset, float angle);

    // The measured box of the shapes, without the skin Box2D puts around
    // polygons and edges; false when no shape was added.
    bool Measured(glm::vec2& min, glm::vec2& max) const;

    void AddCircle(glm::vec2 center, float radius);
    void AddBox(glm::vec2 center, glm::vec2 halfExtents, float angle = 0.0f);
    // A convex polygon of 3 to 8 points, welded, with area (PolygonHull::Make).
    void AddPolygon(const std::vector<glm::vec2>& points);
    // A two-sided segment.
    void AddEdge(glm::vec2 a, glm::vec2 b);
    // A closed outline, counter-clockwise, solid from outside; no two
    // neighbours (the last and the first included) closer than PolygonHull::kWeld.
    void AddLoop(const std::vector<glm::vec2>& points);

    int count() const { return count_; }

private:
    glm::vec2 Place(glm::vec2 p) const;
    void Add(const void* shape);

    b2Body* body_ = nullptr;  // null: measuring
    const Collider& collider_;
    glm::vec2 offset_;
    float c_, s_;
    std::vector<b2Fixture*>* out_ = nullptr;
    int count_ = 0;
    glm::vec2 min_{0.0f}, max_{0.0f};
};

}  // namespace engine
