/*
 * Registers the component types of the engine and the game, then installs the functions through
 * which the game manager reaches higher folders. RegisterGame is the single way in: it runs the
 * engine groups, the game groups and the loose types of RegisterFolderComponents, and installs the
 * hooks last. A static flag turns calls after a finished run into no-ops. The order is written out
 * by hand, so a new group has to be placed in it deliberately.
 */
#include "GameRegistration.h"

#include "analytics/GameSDKInitialize.h"
#include "analytics/StatsPublisher.h"
#include "characters/Face.h"
#include "characters/Girl.h"
#include "characters/GirlAndBoyResult.h"
#include "characters/GirlFriend.h"
#include "characters/GoalBoy.h"
#include "characters/GoalCollider.h"
#include "characters/Head.h"
#include "characters/HeadlessBody.h"
#include "characters/HeadlessBodyCollider.h"
#include "characters/PairMarker.h"
#include "drawing/DrawingBoard.h"
#include "drawing/InkBar.h"
#include "drawing/LineDrawingExample.h"
#include "drawing/LineEndSound.h"
#include "drawing/LineGun.h"
#include "drawing/Pencil.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/gui/GuiComponents.h"
#include "engine/particles/FxComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/softbody/SoftIkComponents.h"
#include "engine/spline/SplineComponents.h"
// Types that the game's fields refer to, complete for their readers.
#include "engine/anim/Animator.h"
#include "engine/gui/UiImage.h"
#include "engine/gui/WorldCanvas.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/ik/InteractionSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LineRenderer.h"
#include "engine/spline/Spline.h"
#include "framework/EventDelegateManager.h"
#include "framework/EventManager.h"
#include "levels/GameController.h"
#include "levels/LevelObject.h"
#include "play/LevelBuilder.h"
#include "play/LevelButton.h"
#include "play/PauseButton.h"
#include "play/PauseController.h"
#include "play/LevelController.h"
#include "presentation/PaletteManager.h"
#include "presentation/PresentationComponents.h"
#include "props/PropComponents.h"
#include "ropes/HingeRopeHook.h"
#include "ropes/NodeSpawner.h"
#include "ropes/RopeAttachTarget.h"
#include "slicing/SliceBoard.h"
#include "slicing/SliceCharge.h"
#include "slicing/SliceController.h"
#include "slicing/SliceFlash.h"
#include "slicing/SliceableObject.h"
#include "ui/HelpComponents.h"
#include "ui/UiComponents.h"

namespace {
// The folders that have no group of their own.
void RegisterFolderComponents() {
    // A component class from one of these folders that no group registers needs its own line here
    // and its header among the includes above, because the class itself is the template argument.
    auto& r = engine::ComponentRegistry::Get();
    // framework
    r.Register<Velmo::Tech::EventManager>();
    r.Register<EventDelegateManager>();
    // analytics
    r.Register<GameSDKInitialize>();
    // levels
    r.Register<GameController>();
    r.Register<LevelObject>();
    // characters
    r.Register<Head>();
    r.Register<HeadlessBody>();
    r.Register<GoalCollider>();
    r.Register<HeadlessBodyCollider>();
    r.Register<Girl>();
    r.Register<GoalBoy>();
    r.Register<GirlAndBoyResult>();
    r.Register<GirlFriend>();
    r.Register<Face>();
    r.Register<PairMarker>();
    // ropes
    r.Register<RopeAttachTarget>();
    r.Register<NodeSpawner>();
    r.Register<HingeRopeHook>();
    // slicing
    r.Register<SliceFlash>();
    r.Register<SliceBoard>();
    r.Register<SliceCharge>();
    r.Register<SliceController>();
    r.Register<SliceableObject>();
    // drawing
    r.Register<InkBar>();
    r.Register<DrawingBoard>();
    r.Register<Pencil>();
    r.Register<LineGun>();
    r.Register<LineDrawingExample>();
    r.Register<LineEndSound>();
    // play
    r.Register<LevelController>();
    r.Register<LevelButton>();
    r.Register<PauseController>();
    r.Register<PauseButton>();
}
}  // namespace

void RegisterGame() {
    // Set at the very end, so it stands for a finished run: if a step throws, the flag stays false
    // and the next call starts again from the first group. It is a plain bool without a lock, so
    // calls are expected from one thread.
    static bool done = false;
    if (done) return;
    // Engine groups, lowest layer first.
    engine::RegisterPhysicsComponents();
    engine::RegisterRenderComponents();
    engine::RegisterGuiComponents();
    engine::RegisterTweenSplineComponents();
    engine::RegisterFxComponents();
    engine::RegisterSoftIkComponents();
    // Game groups.
    RegisterPresentationComponents();
    RegisterUiComponents();
    RegisterHelpComponents();
    RegisterPropComponents();
    RegisterFolderComponents();
    // The game manager's steps that belong to higher folders.
    Velmo::Tech::PaletteManager::HookIntoSceneLoad();
    // Fills the level start, success and fail entries of GameManagerHooks by plain assignment, so
    // these reports replace whatever those three entries held before.
    Velmo::Tech::StatsPublisher::HookIntoGameManager();
    // Only the address of the builder is handed over; no level is built during registration. The
    // builder lives in the play folder and its receiver in levels, and this line joins the two.
    GameController::SetLevelBuilder(&LevelBuilder::Build);
    done = true;
}
