/*
 * Turns one pointer drag into one two-point line object. The press creates the object and stores
 * the start point, held frames rewrite both ends, and the release drops the references without
 * destroying the line.
 */
#include "drawing/LineDrawingExample.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/gui/WorldCanvas.h"
#include "engine/input/Input.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"

void LineDrawingExample::Update() {
    if (!parentCanvas) return;  // nothing to draw on
    // The press frame sets no points on the line; they first arrive with a held frame.
    if (engine::Input::WasPointerPressed())
        StartDrawingLine();
    else if (engine::Input::IsPointerDown())
        PreviewLine();
    else if (engine::Input::WasPointerReleased())
        EndDrawingLine();
}

glm::vec3 LineDrawingExample::GetMousePosition() const {
    const engine::WorldCanvas* canvas = parentCanvas.get();
    if (!canvas) return {0.0f, 0.0f, -LINE_OFFSET};
    glm::vec2 local(0.0f);
    canvas->ScreenPointToLocalPoint(engine::Input::pointerPosition(), local);
    const glm::vec3 world = canvas->transform().TransformPoint({local, 0.0f});
    // Depth is taken from the canvas's position and not from the transformed point, so start and
    // end share one z while the canvas stays put.
    return {world.x, world.y, canvas->transform().position().z - LINE_OFFSET};
}

void LineDrawingExample::StartDrawingLine() {
    startPosition = GetMousePosition();
    engine::GameObject* line = runtime().CreateObject("");
    line->transform().SetPosition(startPosition);
    auto* renderer = line->AddComponent<engine::LineRenderer>();
    if (!lineMaterial.empty()) renderer->SetColor(engine::Materials::Get(lineMaterial)->color());
    renderer->SetWidth(lineThickness);
    currentLineObject = line;
    currentLine = renderer;
}

void LineDrawingExample::PreviewLine() {
    // Both points are replaced each time, so the line follows the pointer instead of gaining
    // points.
    if (engine::LineRenderer* line = currentLine.get()) line->SetPositions({startPosition, GetMousePosition()});
}

void LineDrawingExample::EndDrawingLine() {
    startPosition = glm::vec3(0.0f);
    currentLineObject = nullptr;
    currentLine = nullptr;
}
