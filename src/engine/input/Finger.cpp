#include "engine/input/Finger.h"

#include "engine/gui/UiRaycaster.h"

namespace engine {

bool Finger::IsOverGui() const { return UiRaycaster::IsOverGui(screenPosition); }

}  // namespace engine
