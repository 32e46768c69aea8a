/*
 * Computes screen placements from the live objects on each call, caching nothing. A Frame starts
 * at the canvas or the screen, passes through ChildFrame once per level, and becomes screen pixels
 * only in ToPlacement. PlacementOf climbs from one object to its canvas and replays that chain
 * downwards, while Visit walks whole canvases using the same steps.
 */
#include "engine/gui/UiLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/UiGraphic.h"
#include "engine/gui/UiRect.h"

namespace engine {
namespace {

// A laid-out element: its rectangle in its layout space (reference pixels, y
// up) and the mapping x -> offset + scale * x from that space to the canvas.
struct Frame {
    glm::vec2 min{0.0f};
    glm::vec2 size{0.0f};
    glm::vec2 offset{0.0f};
    glm::vec2 scale{1.0f};
    float canvasScale = 1.0f;
    const Canvas* canvas = nullptr;
};

Frame RootFrame(const Canvas* canvas) {
    Frame f;
    f.canvas = canvas;
    f.canvasScale = canvas ? canvas->scaleFactor() : 1.0f;
    const glm::vec4 area = canvas ? canvas->screenRect()
                                  : glm::vec4(0.0f, 0.0f, static_cast<float>(Screen::width()),
                                              static_cast<float>(Screen::height()));
    // Layout space has y up from the screen's bottom edge.
    const float bottom = static_cast<float>(Screen::height()) - (area.y + area.w);
    // With a screen 1080 high, an area at y 100 and 200 high has its bottom at 780; dividing by a
    // scale factor of 2 makes that 390 reference pixels.
    f.min = glm::vec2(area.x, bottom) / f.canvasScale;
    f.size = glm::vec2(area.z, area.w) / f.canvasScale;
    return f;
}

// The child starts as a copy of the parent's frame, so without a UiRect it keeps the parent's
// rectangle and any scale of its own works about that rectangle's centre.
Frame ChildFrame(const Frame& parent, const GameObject& object) {
    Frame f = parent;
    glm::vec2 pivotPoint = parent.min + 0.5f * parent.size;
    if (const UiRect* r = object.GetComponent<UiRect>()) {
        const glm::vec2 aMin = parent.min + r->anchorMin * parent.size;
        const glm::vec2 aMax = parent.min + r->anchorMax * parent.size;
        // In a parent 200 wide, both anchors at 0.5 with sizeDelta 100 give size 100, pivot point
        // 100 and min 50; anchors 0 and 1 with sizeDelta -20 give size 180.
        f.size = (aMax - aMin) + r->sizeDelta;
        pivotPoint = aMin + (aMax - aMin) * r->pivot + r->anchoredPosition;
        f.min = pivotPoint - r->pivot * f.size;
    }
    const glm::vec3& ls = object.transform().localScale();
    const glm::vec2 s(ls.x, ls.y);
    // Scale goes into the mapping and leaves min and size alone, so children's anchors still work
    // in unscaled units. With pivot point 100 and scale 0.5 the offset is 50, and 50 + 0.5 * 100
    // puts the pivot back at 100.
    if (s != glm::vec2(1.0f)) {
        // Scale about the pivot, then map as the parent does.
        f.offset = parent.offset + parent.scale * (pivotPoint - s * pivotPoint);
        f.scale = parent.scale * s;
    }
    return f;
}

UiPlacement ToPlacement(const Frame& f) {
    glm::vec2 cMin = f.offset + f.scale * f.min;
    glm::vec2 cSize = f.scale * f.size;
    for (int i = 0; i < 2; ++i)
        if (cSize[i] < 0.0f) {  // a mirrored element keeps a positive size
            cMin[i] += cSize[i];
            cSize[i] = -cSize[i];
        }
    const float k = f.canvasScale;
    UiPlacement p;
    // The top edge in y-up space is min plus size, and taking it from the screen height gives the
    // y-down top of the rectangle.
    p.rect = glm::vec4(cMin.x * k, static_cast<float>(Screen::height()) - (cMin.y + cSize.y) * k, cSize.x * k,
                       cSize.y * k);
    p.canvasScale = k;
    p.scale = f.scale;
    p.canvas = f.canvas;
    return p;
}

void Walk(const GameObject& object, const Frame& frame,
          const std::function<void(UiGraphic&, const UiPlacement&)>& visit) {
    bool placed = false;
    UiPlacement placement;
    for (UiGraphic* g : object.GetComponents<UiGraphic>()) {
        // A disabled graphic is passed over, but the object's children are still walked.
        if (!g->isActiveAndEnabled()) continue;
        // Graphics on one object share a placement, worked out only once an enabled one turns up.
        if (!placed) {
            placement = ToPlacement(frame);
            placed = true;
        }
        visit(*g, placement);
    }
    // Copy: a visitor must not change the hierarchy, but stay safe if it does.
    const std::vector<Transform*> children = object.transform().children();
    for (Transform* t : children) {
        const GameObject& child = t->gameObject();
        if (!child.activeSelf() || child.IsDestroyed()) continue;
        if (child.GetComponent<Canvas>()) continue;  // its own root
        Walk(child, ChildFrame(frame, child), visit);
    }
}

}  // namespace

UiPlacement UiLayout::PlacementOf(const GameObject& object) {
    std::vector<const GameObject*> chain;  // from the object up to, not including, its canvas
    const Canvas* canvas = nullptr;
    for (const GameObject* o = &object; o; o = o->parent()) {
        if (const Canvas* c = o->GetComponent<Canvas>()) {
            canvas = c;
            break;
        }
        chain.push_back(o);
    }
    Frame f = RootFrame(canvas);
    // The chain was gathered from the object upwards, but a frame needs its parent's first, hence
    // the reverse walk. The canvas object itself is not in the chain, so its own transform scale
    // is not applied; Walk starts the same way.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) f = ChildFrame(f, **it);
    return ToPlacement(f);
}

std::vector<Canvas*> UiLayout::CanvasesInOrder(const Runtime& runtime) {
    std::vector<Canvas*> canvases;
    for (Canvas* c : runtime.FindAll<Canvas>())
        if (c->isActiveAndEnabled() && !c->gameObject().IsDestroyed()) canvases.push_back(c);
    // The stable sort keeps canvases of equal sortOrder in the order FindAll gave them.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    return canvases;
}

void UiLayout::Visit(const Runtime& runtime, const std::function<void(UiGraphic&, const UiPlacement&)>& visit) {
    for (Canvas* c : CanvasesInOrder(runtime)) Walk(c->gameObject(), RootFrame(c), visit);
}

}  // namespace engine
