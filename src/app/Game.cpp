#include "app/Game.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Assets.h"
#include "engine/core/DataError.h"
#include "engine/core/Log.h"
#include "engine/gui/GuiSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/particles/ParticleSystemUpdater.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SettingsStore.h"
#include "engine/core/StartupTimeline.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/picking/ShapePressSystem.h"
#include "engine/render/Camera.h"
#include "engine/services/AnalyticsClient.h"
#include "engine/tween/TweenSystem.h"
#include "engine/services/Haptics.h"
#include "engine/services/ServiceLog.h"
#include "engine/services/SocialSdk.h"
#include "GameRegistration.h"
#include "levels/GameController.h"
#include "levels/LevelConfig.h"
#include "presentation/CameraMove.h"

namespace {
// Progress, settings and the stats outbox live in the data folder. One that
// cannot be written still lets the game run, but the player is told once,
// at start-up, that nothing will be kept.
bool CanWrite(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const auto probe = folder / ".headway-write-test";
    bool writable = false;
    if (FILE* f = std::fopen(probe.c_str(), "wb")) {
        writable = std::fclose(f) == 0;
        std::filesystem::remove(probe, ec);
    }
    return writable;
}
}  // namespace

Game::LaunchOptionsScope::~LaunchOptionsScope() { GameController::SetLaunchOptions({}); }

Game::Game(const Options& o) {
    RegisterGame();
    if (!o.assetsDir.empty()) engine::Assets::SetRoot(o.assetsDir);
    // A data folder that is not there fails here, before any of its files is asked for.
    if (std::error_code ec; !std::filesystem::is_directory(engine::Assets::Root(), ec))
        throw engine::DataError(engine::Assets::Root().string(), o.assetsDir.empty() ? "" : "--assets",
                                o.assetsDir.empty() ? "the game's data folder is not there (give its place with --assets)"
                                                    : "no such folder");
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
    if (CanWrite(dataDir_)) {
        engine::ServiceLog::SetFolder(dataDir_);
    } else {
        engine::Log::Warning("the data folder " + dataDir_.string() +
                             " cannot be written: progress and settings will not be kept");
        engine::SettingsStore::Get().MarkUnwritable();
        engine::ServiceLog::SetFolder({});
    }
    engine::AnalyticsClient::Reset();
    engine::SocialSdk::Reset();
    engine::Haptics::SetDevice(o.headless ? std::unique_ptr<engine::HapticsDevice>(std::make_unique<engine::RecordingHaptics>())
                                          : std::make_unique<engine::DesktopHaptics>());

    runtime_ = std::make_unique<engine::Runtime>();
    physics_ = std::make_unique<engine::PhysicsWorld>();
    input_ = std::make_unique<engine::InputSystem>();
    tweens_ = std::make_unique<engine::TweenSystem>();
    particles_ = std::make_unique<engine::ParticleSystemUpdater>();
    gui_ = std::make_unique<engine::GuiSystem>();
    shapePresses_ = std::make_unique<engine::ShapePressSystem>();
    freeCamera_ = o.freeCamera;
    // Frame order: physics steps, input before Update, effects and interface
    // filled before the renderer draws.
    runtime_->AddSystem(physics_.get());
    runtime_->AddSystem(input_.get());
    runtime_->AddSystem(tweens_.get());
    runtime_->AddSystem(particles_.get());
    runtime_->AddSystem(gui_.get());
    runtime_->AddSystem(shapePresses_.get());

    const std::string buildList = "scenes/" + o.edition + "/build.json";
    if (std::error_code ec; !std::filesystem::is_regular_file(engine::Assets::Resolve(buildList), ec))
        throw engine::DataError(engine::Assets::DisplayName(buildList), "--edition",
                                "the edition \"" + o.edition + "\" has no build list");
    engine::SceneLoader::Install(*runtime_, buildList);
    if (!o.scene.empty()) ReplaceGameScene(o.scene);
    // The build list's scenes were read; the start-up scene's objects are made
    // in the first frame, and a data error there ends the start-up (Frame).
    runtime_->SetSceneFactory([this](engine::Runtime& rt, int index) { BuildScene(rt, index); });

    engine::StartupTimeline::Mark("data folder, settings and build list read");
    // Made once the scene data is known to be there; the device itself is
    // opened by the window once its first frame is on screen
    // (OpenAudioDevice): probing the sound drivers takes a while, and a data
    // error reaches the player without their messages before it. Headless
    // runs play no sound but still record every one-shot.
    engine::AudioSystem::Options audio;
    audio.openDevice = false;
    audio_ = std::make_unique<engine::AudioSystem>(audio);
    runtime_->LoadScene(0);
}

Game::~Game() { runtime_->SendApplicationQuit(); }

void Game::OpenAudioDevice() {
    if (audio_->deviceOpen()) return;
    audio_->OpenDevice({});
    engine::StartupTimeline::Mark(audio_->deviceOpen() ? "audio device opened" : "audio: no device");
}

void Game::FreeTheCamera(engine::Runtime& rt) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera || &camera->runtime() != &rt || camera->gameObject().GetComponent<CameraMove>()) return;
    engine::GameObject& o = camera->gameObject();
    // It touches nothing (no shape), floats, and comes to rest soon after the keys are let go.
    auto* body = o.AddComponent<engine::Rigidbody>();
    body->SetUseGravity(false);
    body->SetDrag(3.0f);
    body->SetFreezeRotation(true);
    auto* move = o.AddComponent<CameraMove>();
    move->m_MovementForce = 30.0f;
    // The camera looks into the level: "Vertical" flies it up and down the screen.
    move->m_VerticalMovesUp = true;
}

void Game::ReplaceGameScene(const std::string& name) {
    const std::string file = "scenes/" + name + ".json";
    if (std::error_code ec; !std::filesystem::is_regular_file(engine::Assets::Resolve(file), ec))
        throw engine::DataError(engine::Assets::DisplayName(file), "--scene", "no scene named \"" + name + "\"");
    engine::SceneLoader::Check(file);
    // The splash hands over to build index 1, whatever scene stands there.
    // The scene it replaces stays in the list (at the end), so that a scene
    // that goes to it by name (the level map's "game") still finds it.
    std::vector<std::string> scenes = runtime_->buildList();
    scenes.resize(std::max<size_t>(scenes.size(), 2));
    const std::string replaced = scenes[1];
    scenes[1] = file;
    if (!replaced.empty() && std::find(scenes.begin() + 2, scenes.end(), replaced) == scenes.end())
        scenes.push_back(replaced);
    runtime_->SetBuildList(std::move(scenes));
}

void Game::BuildScene(engine::Runtime& rt, int index) {
    const std::string& scene = rt.buildList().at(static_cast<size_t>(index));
    if (startupSceneBuilt_) {
        // Scenes loaded during play: the runtime logs what fails, and play goes on.
        engine::SceneLoader::Build(rt, scene);
        if (freeCamera_ && index == 1) FreeTheCamera(rt);
        return;
    }
    startupSceneBuilt_ = true;
    try {
        engine::SceneLoader::Build(rt, scene);
        if (freeCamera_ && index == 1) FreeTheCamera(rt);
    } catch (const engine::DataError&) {
        startupError_ = std::current_exception();
    }
}

void Game::Frame(double dt) {
    runtime_->Frame(dt);
    if (startupError_) std::rethrow_exception(std::exchange(startupError_, nullptr));
}
