/*
 * Enters the game's component classes in the engine's component registry, each under a text name.
 */
#include "framework/GameComponents.h"

#include "analytics/GameSDKInitialize.h"
#include "characters/Head.h"
#include "characters/HeadlessBody.h"
#include "engine/core/ComponentRegistry.h"
#include "framework/EventDelegateManager.h"
#include "framework/EventManager.h"
#include "levels/GameController.h"
#include "levels/LevelObject.h"
#include "presentation/PaletteManager.h"
#include "ui/SplashFade.h"

void RegisterGameComponents() {
    // Held by reference, so the entries land in the registry itself and not in a copy.
    auto& r = engine::ComponentRegistry::Get();
    r.Register<GameController>("GameController");
    // The name leaves out the namespace, so this one is plain "EventManager".
    r.Register<Velmo::Tech::EventManager>("EventManager");
    r.Register<EventDelegateManager>("EventDelegateManager");
    r.Register<GameSDKInitialize>("GameSDKInitialize");
    r.Register<Velmo::Tech::PaletteManager>("PaletteManager");
    r.Register<Head>("Head");
    r.Register<HeadlessBody>("HeadlessBody");
    r.Register<LevelObject>("LevelObject");
    r.Register<SplashFade>("SplashFade");
}
