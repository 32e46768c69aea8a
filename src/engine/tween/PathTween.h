#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "engine/spline/MeasuredPolyline.h"
#include "engine/tween/TweenState.h"

namespace engine {

// Moves a scene object along world points, starting from where it stands
// when the tween starts. A Catmull-Rom path is sampled `resolution` times per
// segment; the object moves at constant speed along the sampled path (the
// eased progress is a share of its length), optionally turning along it.
class PathTween : public TweenState {
public:
    PathTween(ObjectRef target, std::vector<glm::vec3> points, PathType type, int resolution, PathOrient orient);

    // The sampled path, start position first (empty before the tween starts).
    const std::vector<glm::vec3>& polyline() const { return path_.points(); }

protected:
    bool Begin() override;
    void Apply(double eased) override;

private:
    std::vector<glm::vec3> points_;
    PathType type_;
    int resolution_;
    PathOrient orient_;
    MeasuredPolyline path_;
};

}  // namespace engine
