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
};

}  // namespace engine
