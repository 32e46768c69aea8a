#include "engine/input/Finger.h"

namespace engine {
namespace {
Finger::GuiHitTest& HitTest() {
    static Finger::GuiHitTest test = nullptr;
    return test;
}
}  // namespace

void Finger::SetGuiHitTest(GuiHitTest test) { HitTest() = test; }

bool Finger::IsOverGui() const { return HitTest() && HitTest()(screenPosition); }

}  // namespace engine
