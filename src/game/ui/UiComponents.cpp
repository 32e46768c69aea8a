#include "ui/UiComponents.h"

#include "ui/SplashFade.h"
#include "ui/EnableDisableBatch.h"
#include "ui/InstantiateTemplate.h"
#include "ui/OnButtonClickLoadScene.h"
#include "engine/core/Assets.h"
#include "engine/core/ComponentRegistry.h"
// Types that the fields refer to, complete for their readers.
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/spline/Spline.h"

void RegisterUiComponents() {
    auto& r = engine::ComponentRegistry::Get();
    r.Register<SplashFade>("SplashFade");
    r.Register<OnButtonClickLoadScene>("OnButtonClickLoadScene");
    r.Register<EnableDisableBatch>("EnableDisableBatch");
    r.Register<InstantiateTemplate>("InstantiateTemplate");
}
