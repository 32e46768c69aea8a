/*
 * Enters the help components' types in the shared component registry, which lets scene and
 * template data name them, so it has to run before such data is read.
 */
#include "ui/HelpComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Serial.h"
// Types that the fields refer to, complete for their readers.
#include "characters/Head.h"
#include "engine/gui/UiText.h"
#include "engine/render/LineRenderer.h"
#include "ui/HelpBlob.h"
#include "ui/Onboarding.h"
#include "ui/PlaceNearHead.h"
#include "ui/UiWorldAnchor.h"

void RegisterHelpComponents() {
    auto& r = engine::ComponentRegistry::Get();
    r.Register<Onboarding>();
    r.Register<HelpBlob>();
    r.Register<PlaceNearHead>();
    r.Register<UiWorldAnchor>();
}
