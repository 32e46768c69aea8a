#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class Camera;

// An interface canvas laid in the world instead of over the screen: the x-y
// plane of its object, seen through a camera of its own (`worldCamera`, or
// the main camera while that is empty). What it shows is drawn by the
// object's renderers; the canvas maps screen points onto its plane.
class WorldCanvas : public Component {
public:
    Ref<Camera> worldCamera;

    template <class F>
    static void Reflect(F& f) {
        f("worldCamera", &WorldCanvas::worldCamera);
    }

    // worldCamera, or the main camera; null with neither.
    Camera* camera() const;
    // Where the camera's ray through a screen point (window pixels, origin
    // top left) meets the canvas plane, in the canvas object's local x and y.
    // False, with `local` left as it was, without a camera or when the ray
    // runs along the plane or away from it.
    bool ScreenPointToLocalPoint(glm::vec2 screen, glm::vec2& local) const;
};

}  // namespace engine
