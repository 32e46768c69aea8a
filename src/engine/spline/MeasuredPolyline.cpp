/*
 * Adds up the lengths of the pieces once, in double precision, then finds a point by distance with
 * a binary search and a linear blend.
 */
#include "engine/spline/MeasuredPolyline.h"

#include <algorithm>

namespace engine {

MeasuredPolyline::MeasuredPolyline(std::vector<glm::vec3> points) : points_(std::move(points)) {
    lengths_.assign(points_.size(), 0.0);
    for (size_t i = 1; i < points_.size(); ++i)
        lengths_[i] = lengths_[i - 1] + glm::length(glm::dvec3(points_[i]) - glm::dvec3(points_[i - 1]));
}

glm::vec3 MeasuredPolyline::At(double distance, size_t* segment) const {
    if (segment) *segment = 0;
    if (points_.size() < 2) return points_.empty() ? glm::vec3(0.0f) : points_.front();
    // With lengths 0, 2, 5, distance 3 finds entry 2, so piece 1 at f = 1/3. The clamp keeps
    // distances beyond the ends on an end piece, where f leaves 0..1.
    const auto after = std::upper_bound(lengths_.begin(), lengths_.end(), distance) - lengths_.begin();
    const size_t i = std::clamp<size_t>(static_cast<size_t>(after), 1, points_.size() - 1) - 1;
    if (segment) *segment = i;
    const double span = lengths_[i + 1] - lengths_[i];
    const double f = span > 0.0 ? (distance - lengths_[i]) / span : 0.0;
    return glm::vec3(glm::dvec3(points_[i]) + (glm::dvec3(points_[i + 1]) - glm::dvec3(points_[i])) * f);
}

}  // namespace engine
