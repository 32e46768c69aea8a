/*
 * Hands a list of interface component types to the engine's component registry. Register is a
 * template that takes the class itself, so each type's full definition has to be included before
 * the function. The engine headers at the end do the same for types that the components' fields
 * refer to. A new component needs both its include and its Register line here.
 */
#include "ui/UiComponents.h"

#include "ui/SplashFade.h"
#include "ui/EnableDisableBatch.h"
#include "ui/InstantiateTemplate.h"
#include "ui/OnButtonClickLoadScene.h"
#include "ui/CoinsCount.h"
#include "ui/CurrentLevelNumber.h"
#include "ui/HaptikController.h"
#include "ui/HideWhileShown.h"
#include "ui/LevelHint.h"
#include "ui/LevelProgressBar.h"
#include "ui/MotionController.h"
#include "ui/MusicController.h"
#include "ui/PinToUi.h"
#include "ui/StatsController.h"
#include "ui/ProgressBarWidget.h"
#include "ui/SettingsButton.h"
#include "ui/SettingsHandler.h"
#include "ui/ShowOnFirstFrame.h"
#include "ui/VolumeController.h"
#include "ui/ZoningBar.h"
#include "engine/gui/UiImage.h"
#include "engine/gui/UiText.h"
#include "engine/core/Assets.h"
#include "engine/core/ComponentRegistry.h"
// Types that the fields refer to, complete for their readers.
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/spline/Spline.h"

void RegisterUiComponents() {
    // The auto& binds to the registry itself; a plain auto would ask for a copy and register the
    // types there.
    auto& r = engine::ComponentRegistry::Get();
    r.Register<SplashFade>();
    r.Register<OnButtonClickLoadScene>();
    r.Register<EnableDisableBatch>();
    r.Register<InstantiateTemplate>();
    r.Register<CoinsCount>();
    r.Register<CurrentLevelNumber>();
    r.Register<ZoningBar>();
    r.Register<ProgressBarWidget>();
    r.Register<LevelProgressBar>();
    r.Register<LevelHint>();
    r.Register<ShowOnFirstFrame>();
    r.Register<HideWhileShown>();
    r.Register<PinToUi>();
    r.Register<SettingsHandler>();
    r.Register<SettingsButton>();
    r.Register<VolumeController>();
    r.Register<HaptikController>();
    r.Register<MotionController>();
    r.Register<MusicController>();
    r.Register<StatsController>();
}
