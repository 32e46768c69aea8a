#include "GameRegistration.h"
#include "presentation/PresentationComponents.h"
#include "ui/UiComponents.h"
#include "ui/HelpComponents.h"
#include "props/PropComponents.h"

#include "analytics/GameSDKInitialize.h"
#include "characters/GoalCollider.h"
#include "characters/Head.h"
#include "characters/HeadlessBodyCollider.h"
#include "drawing/InkBar.h"
#include "play/LevelButton.h"
#include "play/LevelController.h"
#include "ropes/RopeAttachTarget.h"
#include "characters/HeadlessBody.h"
#include "engine/core/Assets.h"
#include "engine/core/ComponentRegistry.h"
// Types that the game's fields refer to, complete for their readers.
#include "engine/gui/UiImage.h"
#include "engine/anim/Animator.h"
#include "engine/ik/InteractionSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LineRenderer.h"
#include "engine/spline/Spline.h"
#include "drawing/DrawingBoard.h"
#include "ropes/NodeSpawner.h"
#include "framework/EventDelegateManager.h"
#include "framework/EventManager.h"
#include "levels/GameController.h"
#include "levels/LevelObject.h"

void RegisterGameComponents() {
    auto& r = engine::ComponentRegistry::Get();
    RegisterPresentationComponents();
    RegisterUiComponents();
    RegisterHelpComponents();
    RegisterPropComponents();
    r.Register<GameController>("GameController");
    r.Register<Velmo::Tech::EventManager>("EventManager");
    r.Register<EventDelegateManager>("EventDelegateManager");
    r.Register<GameSDKInitialize>("GameSDKInitialize");
    r.Register<Head>("Head");
    r.Register<HeadlessBody>("HeadlessBody");
    r.Register<LevelObject>("LevelObject");
    r.Register<GoalCollider>("GoalCollider");
    r.Register<HeadlessBodyCollider>("HeadlessBodyCollider");
    r.Register<InkBar>("InkBar");
    r.Register<LevelController>("LevelController");
    r.Register<LevelButton>("LevelButton");
    r.Register<RopeAttachTarget>("RopeAttachTarget");
    r.Register<DrawingBoard>("DrawingBoard");
    r.Register<NodeSpawner>("NodeSpawner");
}
