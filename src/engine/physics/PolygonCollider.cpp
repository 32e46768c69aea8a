/*
 * Turns the points into at most one convex polygon. BuildShapes runs PolygonHull::Make twice: on
 * the raw points, to find and log problems, then on the points moved by center() and scaled, whose
 * hull goes to the ShapeList. reported_ keeps one set of points from being logged again at each
 * rebuild.
 */
#include "engine/physics/PolygonCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PolygonHull.h"
#include "engine/physics/ShapeList.h"

namespace engine {

void PolygonCollider::SetPoints(std::vector<glm::vec2> points) {
    points_ = std::move(points);
    MarkShapeChanged();
}

void PolygonCollider::BuildShapes(ShapeList& out, const glm::vec3& scale) const {
    // Judge the points as written, so that a scale of zero is no error.
    std::vector<glm::vec2> hull;
    std::string reason;
    int dropped = 0;
    if (!PolygonHull::Make(points_, hull, reason, &dropped)) {
        if (!reported_ || *reported_ != points_) {
            reported_ = points_;
            Log::Error("PolygonCollider on \"" + gameObject().name() + "\": " + reason + "; it has no collision shape");
        }
        return;
    }
    if (dropped > 0 && (!reported_ || *reported_ != points_)) {
        reported_ = points_;
        Log::Warning("PolygonCollider on \"" + gameObject().name() + "\": " + std::to_string(dropped) +
                     " points are not corners of a convex polygon; its convex hull is used");
    }
    std::vector<glm::vec2> scaled;
    scaled.reserve(points_.size());
    // The full list is scaled, not the first hull: welding depends on size, and a mirroring scale
    // reverses the winding, which the second Make puts right.
    for (const glm::vec2& p : points_)
        scaled.push_back({(p.x + center().x) * scale.x, (p.y + center().y) * scale.y});
    if (!PolygonHull::Make(scaled, hull, reason)) return;  // scaled to nothing
    out.AddPolygon(hull);
}

}  // namespace engine
