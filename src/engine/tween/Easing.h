#pragma once
#include "engine/tween/Ease.h"

namespace engine {

// The easing curves: progress t in [0, 1] to eased progress, exactly 0 at 0
// and 1 at 1 (back and elastic curves leave [0, 1] on the way).
class Easing {
public:
    static double Evaluate(Ease ease, double t);
};

}  // namespace engine
