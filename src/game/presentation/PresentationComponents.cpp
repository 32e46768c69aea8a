/*
 * Makes the presentation components known to the engine's component registry in a single call.
 */
#include "presentation/PresentationComponents.h"

#include "presentation/CameraFit.h"
#include "presentation/CameraMove.h"
#include "presentation/CameraShaker.h"
#include "presentation/AudioPlayer.h"
#include "presentation/PaletteManager.h"
#include "presentation/ParticleEffectManager.h"
#include "presentation/ParticleManager.h"
#include "presentation/SoundManager.h"
#include "presentation/MusicPlayer.h"
#include "engine/core/Assets.h"
#include "engine/core/ComponentRegistry.h"
// Types that the fields refer to, complete for their readers.
#include "engine/physics/Rigidbody.h"
#include "engine/gui/Canvas.h"
#include "engine/render/MeshRenderer.h"
#include "engine/spline/Spline.h"

// Each Register call is a template over the concrete class, so its header has to be included
// above. A component added to this group needs both the include and a line here; the order of the
// calls follows no dependency visible between them.
void RegisterPresentationComponents() {
    auto& r = engine::ComponentRegistry::Get();
    r.Register<CameraFit>();
    r.Register<Velmo::Tech::PaletteManager>();
    r.Register<ParticleManager>();
    r.Register<SoundManager>();
    r.Register<MusicPlayer>();
    r.Register<CameraShaker>();
    r.Register<CameraMove>();
    r.Register<ParticleEffectManager>();
    r.Register<AudioPlayer>();
}
