/*
 * Makes the interface's component types known to the shared registry and connects finger input to
 * the interface's hit test.
 */
#include "engine/gui/GuiComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/input/Finger.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/UiButton.h"
#include "engine/gui/UiImage.h"
#include "engine/gui/UiRaycaster.h"
#include "engine/gui/UiRect.h"
#include "engine/gui/UiText.h"
#include "engine/gui/WorldCanvas.h"
// Types that the fields refer to, complete for their readers.
#include "engine/render/Camera.h"

namespace engine {

// A component type needs its own Register line here to join this set.
void RegisterGuiComponents() {
    auto& r = ComponentRegistry::Get();
    r.Register<Canvas>();
    r.Register<UiRect>();
    r.Register<UiImage>();
    r.Register<UiText>();
    r.Register<UiButton>();
    r.Register<WorldCanvas>();
    Finger::SetGuiHitTest(&UiRaycaster::IsOverGui);
}

}  // namespace engine
