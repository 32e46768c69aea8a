#pragma once
#include <cstddef>
#include <glm/glm.hpp>
#include <vector>

namespace engine {

// A polyline with its length measured from the first point to each: what a
// move at constant speed along straight pieces needs.
class MeasuredPolyline {
public:
    MeasuredPolyline() = default;
    explicit MeasuredPolyline(std::vector<glm::vec3> points);

    const std::vector<glm::vec3>& points() const { return points_; }
    double length() const { return lengths_.empty() ? 0.0 : lengths_.back(); }

    // The point `distance` along the line; beyond either end it goes on along
    // the end piece. `segment`, where given, receives the piece's index (the
    // first of its two points). A single point is where it always is.
    glm::vec3 At(double distance, size_t* segment = nullptr) const;

private:
    std::vector<glm::vec3> points_;
    std::vector<double> lengths_;
};

}  // namespace engine
