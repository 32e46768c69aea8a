#include "app/Game.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Assets.h"
#include "engine/gui/GuiSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/particles/ParticleSystemUpdater.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SettingsStore.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/services/AnalyticsClient.h"
#include "engine/tween/TweenSystem.h"
#include "engine/services/Haptics.h"
#include "engine/services/ServiceLog.h"
#include "engine/services/SocialSdk.h"
#include "GameRegistration.h"
#include "levels/GameController.h"
#include "levels/LevelConfig.h"

Game::Game(const Options& o) {
    RegisterGame();
    if (!o.assetsDir.empty()) engine::Assets::SetRoot(o.assetsDir);
    dataDir_ = o.dataDir.empty() ? DefaultDataDir(o.edition) : o.dataDir;

    GameController::LaunchOptions launch;
    if (o.level) launch.levelIndex = *o.level;
    if (!o.levelFile.empty()) {
        auto level = std::make_shared<LevelConfig>();
        engine::LoadContext ctx(o.levelFile.string());
        engine::ReadFields(engine::Assets::ParseFile(o.levelFile), *level, ctx);
        level->Validate(o.levelFile.string());
        launch.level = level;
    }
    GameController::SetLaunchOptions(launch);

    engine::SettingsStore::Get().Open(dataDir_ / "settings.json");
    engine::ServiceLog::SetFolder(dataDir_);
    engine::AnalyticsClient::Reset();
    engine::SocialSdk::Reset();
    engine::Haptics::SetDevice(o.headless ? std::unique_ptr<engine::HapticsDevice>(std::make_unique<engine::RecordingHaptics>())
                                          : std::make_unique<engine::DesktopHaptics>());

    // Headless runs play no sound but still record every one-shot.
    engine::AudioSystem::Options audio;
    audio.openDevice = !o.headless;
    audio_ = std::make_unique<engine::AudioSystem>(audio);
    runtime_ = std::make_unique<engine::Runtime>();
    physics_ = std::make_unique<engine::PhysicsWorld>();
    input_ = std::make_unique<engine::InputSystem>();
    tweens_ = std::make_unique<engine::TweenSystem>();
    particles_ = std::make_unique<engine::ParticleSystemUpdater>();
    gui_ = std::make_unique<engine::GuiSystem>();
    // Frame order: physics steps, input before Update, effects and interface
    // filled before the renderer draws.
    runtime_->AddSystem(physics_.get());
    runtime_->AddSystem(input_.get());
    runtime_->AddSystem(tweens_.get());
    runtime_->AddSystem(particles_.get());
    runtime_->AddSystem(gui_.get());
    engine::SceneLoader::Install(*runtime_, "scenes/" + o.edition + "/build.json");
    runtime_->LoadScene(0);
}

Game::~Game() {
    runtime_->SendApplicationQuit();
    runtime_.reset();
    gui_.reset();
    tweens_.reset();
    particles_.reset();
    input_.reset();
    physics_.reset();
    audio_.reset();
    GameController::SetLaunchOptions({});
}
