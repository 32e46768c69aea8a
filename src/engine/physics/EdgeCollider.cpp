/*
 * Turns the stored points into Box2D edges or one closed loop, checking the outline both as given
 * and after scaling. The setters only mark the shape as changed; the building happens later.
 */
#include "engine/physics/EdgeCollider.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PolygonHull.h"
#include "engine/physics/ShapeList.h"

namespace engine {

void EdgeCollider::SetPoints(std::vector<glm::vec2> points) {
    points_ = std::move(points);
    MarkShapeChanged();
}

void EdgeCollider::SetLoop(bool loop) {
    loop_ = loop;
    MarkShapeChanged();
}

void EdgeCollider::BuildShapes(ShapeList& out, const glm::vec3& scale) const {
    std::vector<glm::vec2> pts = points_;
    std::string reason;
    if (!PolygonHull::CheckOutline(pts, loop_, reason)) {
        // Rebuilds with the same bad points stay silent; the error is logged again only once the
        // points differ.
        if (!reported_ || *reported_ != points_) {
            reported_ = points_;
            Log::Error("EdgeCollider on \"" + gameObject().name() + "\": " + reason + "; it has no collision shape");
        }
        return;
    }
    for (glm::vec2& p : pts) p = {(p.x + center().x) * scale.x, (p.y + center().y) * scale.y};
    if (!PolygonHull::CheckOutline(pts, loop_, reason)) return;  // scaled to nothing
    if (loop_) {
        // Counter-clockwise, so that the outline is solid from outside.
        if (PolygonHull::SignedArea2(pts) < 0.0f) std::reverse(pts.begin(), pts.end());
        out.AddLoop(pts);
        return;
    }
    // An open chain of n points gives n - 1 edges.
    for (size_t i = 0; i + 1 < pts.size(); ++i) out.AddEdge(pts[i], pts[i + 1]);
}

}  // namespace engine
