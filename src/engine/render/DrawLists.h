#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/render/Image.h"

namespace engine {

// A textured or plain quad of the interface, in screen pixels (origin at the
// top left), drawn over the scene in list order.
struct UiQuad {
    glm::vec4 rect{0.0f};                 // x, y, width, height in pixels
    glm::vec4 color{1.0f};                // multiplies the image
    std::shared_ptr<const Image> image;   // null: plain colour
    glm::vec4 uv{0.0f, 0.0f, 1.0f, 1.0f}; // u0, v0, u1, v1 of the image (v from the top)
};

// A camera-facing square of a particle effect, in world space.
struct Billboard {
    glm::vec3 position{0.0f};
    float size = 0.1f;      // side of the square, world units
    float rotation = 0.0f;  // radians about the view axis
    glm::vec4 color{1.0f};
};

// What the interface and the effects hand the renderer each frame. Producers
// clear and refill their part before Draw; the renderer only reads.
class DrawLists {
public:
    static std::vector<UiQuad>& Ui();
    static std::vector<Billboard>& Billboards();
    static void Clear();

    // Whether a renderer reads what the frame draws. A headless run that
    // takes no screenshot turns it off: the interface, the effects and the
    // tubes then leave their draw data as it is, and nothing the game plays
    // by depends on it. On by default.
    static bool Drawn();
    static void SetDrawn(bool drawn);
};

}  // namespace engine
