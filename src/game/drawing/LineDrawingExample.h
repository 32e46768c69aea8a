#pragma once
#include <glm/glm.hpp>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class LineRenderer;
class WorldCanvas;
}  // namespace engine

// A stand-alone straight-line tool: with the pointer's primary button it
// draws straight lines on the plane of a world canvas, each from where the
// button went down to where the pointer is, until the button comes up. Lines
// stay where they are drawn; the tool never removes one.
class LineDrawingExample : public engine::Component {
public:
    // Lines lie this far in front of the canvas (towards its camera, which
    // looks along +z).
    static constexpr float LINE_OFFSET = 0.01f;

    glm::vec3 startPosition{0.0f};
    engine::ObjectRef currentLineObject;
    engine::Ref<engine::LineRenderer> currentLine;
    // A shared material by name: each new line takes its main colour.
    std::string lineMaterial;
    float lineThickness = 0.1f;
    engine::Ref<engine::WorldCanvas> parentCanvas;

    template <class F>
    static void Reflect(F& f) {
        f("lineMaterial", &LineDrawingExample::lineMaterial);
        f("lineThickness", &LineDrawingExample::lineThickness);
        f("parentCanvas", &LineDrawingExample::parentCanvas);
    }

    // The first matching of: button down this frame, held, released this
    // frame. Without a canvas it does nothing.
    void Update() override;
    void StartDrawingLine();
    void PreviewLine();
    void EndDrawingLine();
    // The pointer on the canvas plane, seen through the canvas's camera, just
    // in front of the canvas: z is the canvas's z - LINE_OFFSET. Without a
    // canvas, the origin moved by the same offset.
    glm::vec3 GetMousePosition() const;
};
