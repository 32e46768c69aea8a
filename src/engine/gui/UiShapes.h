#pragma once
#include <memory>

#include "engine/render/Image.h"

namespace engine {

// Shape images made in code for plain interface images.
class UiShapes {
public:
    // A white disc with a smooth edge on a transparent square. Stretched, it
    // draws circles and ellipses; cut in nine it gives rounded corners.
    static std::shared_ptr<const Image> Circle();
    static constexpr int kCircleSize = 64;
    // A white five-pointed star with softly rounded points, one point up,
    // filling a transparent square; the same smooth edge as the disc.
    static std::shared_ptr<const Image> Star();
    static constexpr int kStarSize = 96;
    // Whether a point of the unit square (0..1, y down) lies inside the star.
    static bool InStar(float u, float v);
};

}  // namespace engine
