/*
 * Keeps one process-wide hit test as a plain function pointer; while it is null, every point
 * counts as off the interface.
 */
#include "engine/input/Finger.h"

namespace engine {
namespace {
Finger::GuiHitTest& HitTest() {
    static Finger::GuiHitTest test = nullptr;
    return test;
}
}  // namespace

void Finger::SetGuiHitTest(GuiHitTest test) { HitTest() = test; }

bool Finger::IsOverGui() const { return IsOverGuiAt(screenPosition); }

bool Finger::IsOverGuiAt(glm::vec2 screenPoint) { return HitTest() && HitTest()(screenPoint); }

}  // namespace engine
