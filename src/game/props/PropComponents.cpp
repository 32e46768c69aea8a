/*
 * Enters the prop component types in the engine's component registry, which has to happen before
 * they are looked up there.
 */
#include "props/PropComponents.h"

#include "props/AttatchPoint.h"
#include "props/Balloon.h"
#include "props/SoftBodyPlayer.h"
#include "props/VelmoJelly.h"
#include "props/AutoParticleDestroy.h"
#include "props/MoveOnPath.h"
#include "props/NonKinematicAfterTouch.h"
#include "props/PropAntiGravity.h"
#include "props/Pulse.h"
#include "engine/core/Assets.h"
#include "engine/core/ComponentRegistry.h"
// Types that the fields refer to, complete for their readers.
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/spline/Spline.h"

// A new prop component needs its header included above as well as a line here, since Register is
// instantiated with the type itself.
void RegisterPropComponents() {
    auto& r = engine::ComponentRegistry::Get();
    r.Register<AttatchPoint>();
    r.Register<Balloon>();
    r.Register<SoftBodyPlayer>();
    r.Register<VelmoJelly>();
    r.Register<AutoParticleDestroy>();
    r.Register<PropAntiGravity>();
    r.Register<NonKinematicAfterTouch>();
    r.Register<MoveOnPath>();
    r.Register<Pulse>();
}
