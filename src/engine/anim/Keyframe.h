#pragma once
#include <glm/glm.hpp>

namespace engine {

// A value of an animation curve at a time (seconds into the clip). In data:
// {"time": 0.5, "value": [0, 0.1, 0]}.
struct Keyframe {
    float time = 0.0f;
    glm::vec3 value{0.0f};

    template <class F>
    static void Reflect(F& f) {
        f("time", &Keyframe::time);
        f("value", &Keyframe::value);
    }
};

}  // namespace engine
