/*
 * Turns a list of way points into a measured polyline when the tween begins, then places the
 * target on it by share of length. Begin reads the start position and bakes the curve into path_;
 * Apply needs that path and does nothing while it is empty. Later changes to the start position do
 * not bend the path.
 */
#include "engine/tween/PathTween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/spline/CurveMath.h"

namespace engine {
namespace {

// InPlane turns about z, so a direction of +y gives 90 degrees. Otherwise local z points along dir
// and y stays near world up. dir must not be zero.
glm::quat Facing(const glm::vec3& dir, PathOrient orient) {
    if (orient == PathOrient::InPlane) return glm::angleAxis(std::atan2(dir.y, dir.x), glm::vec3(0, 0, 1));
    const glm::vec3 z = glm::normalize(dir);
    glm::vec3 up(0, 1, 0);
    // Within about 2.6 degrees of vertical the cross product with up gets too short to trust, so
    // another axis stands in.
    if (std::abs(glm::dot(up, z)) > 0.999f) up = glm::vec3(0, 0, -1);
    const glm::vec3 x = glm::normalize(glm::cross(up, z));
    const glm::vec3 y = glm::cross(z, x);
    return glm::quat_cast(glm::mat3(x, y, z));
}

}  // namespace

// The resolution is held at 1 or more because Begin divides by it.
PathTween::PathTween(ObjectRef target, std::vector<glm::vec3> points, PathType type, int resolution,
                     PathOrient orient)
    : points_(std::move(points)), type_(type), resolution_(std::max(1, resolution)), orient_(orient) {
    this->target = target;
}

bool PathTween::Begin() {
    GameObject* o = target.get();
    if (!o) return false;
    const glm::vec3 start = o->transform().position();
    std::vector<glm::vec3> way{start};
    for (const glm::vec3& p : points_) {
        // Relative points are all offsets from the start, not from the point before.
        const glm::vec3 q = relative ? start + p : p;
        // Repeated points are dropped, so neighbouring way points differ.
        if (glm::length(q - way.back()) > 1e-6f) way.push_back(q);
    }
    std::vector<glm::vec3> polyline;
    if (type_ == PathType::Linear || way.size() < 3) {
        polyline = way;
    } else {
        const int n = static_cast<int>(way.size());
        auto at = [&](int i) -> glm::dvec3 {
            // Beyond the ends: the neighbour mirrored through the end point.
            if (i < 0) return 2.0 * glm::dvec3(way[0]) - glm::dvec3(way[1]);
            if (i >= n) return 2.0 * glm::dvec3(way[n - 1]) - glm::dvec3(way[n - 2]);
            return glm::dvec3(way[static_cast<size_t>(i)]);
        };
        for (int seg = 0; seg + 1 < n; ++seg) {
            // k stops short of t = 1, which is the next segment's first sample; the final point is
            // added after the loop. Three way points at resolution 10 give 21 points.
            for (int k = 0; k < resolution_; ++k) {
                const double t = static_cast<double>(k) / resolution_;
                polyline.push_back(glm::vec3(
                    CurveMath::Blend(CurveMath::CatmullRom(t), at(seg - 1), at(seg), at(seg + 1), at(seg + 2))));
            }
        }
        polyline.push_back(way.back());
    }
    path_ = MeasuredPolyline(std::move(polyline));
    return true;
}

void PathTween::Apply(double eased) {
    GameObject* o = target.get();
    const std::vector<glm::vec3>& points = path_.points();
    if (!o || points.empty()) return;
    Transform& t = o->transform();
    if (points.size() == 1) {
        t.SetPosition(points[0]);
        return;
    }
    size_t i = 0;
    // Easing that leaves [0, 1] is held at the path's ends.
    glm::vec3 p = eased >= 1.0 ? points.back() : path_.At(std::clamp(eased, 0.0, 1.0) * path_.length(), &i);
    if (snapping) p = glm::round(p);
    t.SetPosition(p);
    if (orient_ != PathOrient::None) {
        // At was not called in this case, so the last segment is chosen by hand.
        if (eased >= 1.0) i = points.size() - 2;
        const glm::vec3 dir = points[i + 1] - points[i];
        // A segment too short to have a direction leaves the rotation as it was.
        if (glm::length(dir) > 1e-6f) t.SetRotation(Facing(dir, orient_));
    }
}

}  // namespace engine
