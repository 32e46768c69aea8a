#pragma once
#include <functional>
#include <vector>

#include "engine/gui/UiPlacement.h"

namespace engine {

class Runtime;
class GameObject;
class UiGraphic;

// Lays interface elements out on the screen, from their canvas down through
// their parents' UiRects, and walks them in draw order. Works on the live
// objects at any moment, with or without a renderer.
class UiLayout {
public:
    // Where an object lands now. Outside any canvas the screen itself, at
    // scale 1, is the root (and `canvas` is null).
    static UiPlacement PlacementOf(const GameObject& object);

    // Live, enabled canvases on active objects, in draw order.
    static std::vector<Canvas*> CanvasesInOrder(const Runtime& runtime);

    // Every live graphic under a live canvas, back to front: canvases in draw
    // order, each in hierarchy order (a parent before its children, children
    // in sibling order). Inactive and destroyed objects are skipped with their
    // children; a nested canvas is walked as a root of its own.
    static void Visit(const Runtime& runtime, const std::function<void(UiGraphic&, const UiPlacement&)>& visit);
};

}  // namespace engine
