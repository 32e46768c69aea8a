#pragma once
#include <exception>
#include <memory>
#include <string>

#include "app/Options.h"
#include "engine/core/Runtime.h"

namespace engine {
class AudioSystem;
class GuiSystem;
class InputSystem;
class ParticleSystemUpdater;
class PhysicsWorld;
class ShapePressSystem;
class TweenSystem;
}  // namespace engine

// The game as one object: the runtime with its systems, the player's data
// folder and store, the services, and the edition's scenes.
class Game {
public:
    // Throws engine::DataError for data that cannot be loaded: the level file,
    // a missing data folder, the edition's build list or one of its scenes.
    explicit Game(const Options& options);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    engine::Runtime& runtime() { return *runtime_; }
    engine::InputSystem& input() { return *input_; }
    // One frame. The start-up scene's objects are made in the first frame:
    // when its data cannot be used, that frame throws the engine::DataError.
    void Frame(double dt);
    const std::filesystem::path& dataDir() const { return dataDir_; }
    // A window opens the sound device once its first frame is on screen.
    void OpenAudioDevice();

private:
    // Clears the game controller's launch options when the game goes away,
    // also when its construction stops half way.
    struct LaunchOptionsScope {
        LaunchOptionsScope() = default;
        ~LaunchOptionsScope();
        LaunchOptionsScope(const LaunchOptionsScope&) = delete;
        LaunchOptionsScope& operator=(const LaunchOptionsScope&) = delete;
    };

    void BuildScene(engine::Runtime& rt, int buildIndex);
    // --free-camera: a body and a CameraMove on the game scene's main camera.
    static void FreeTheCamera(engine::Runtime& rt);
    // Puts assets/scenes/<name>.json at build index 1, where the splash hands
    // over. Throws engine::DataError for a scene that is not there or cannot be read.
    void ReplaceGameScene(const std::string& name);

    // Members go away in the reverse order of these lines, also when the
    // constructor throws: the runtime first (its objects' destruction hooks
    // and its teardown call into the systems, which are all still there),
    // then the systems, the audio and the launch options last.
    LaunchOptionsScope launchOptions_;
    std::filesystem::path dataDir_;
    std::unique_ptr<engine::AudioSystem> audio_;
    std::unique_ptr<engine::PhysicsWorld> physics_;
    std::unique_ptr<engine::InputSystem> input_;
    std::unique_ptr<engine::ParticleSystemUpdater> particles_;
    std::unique_ptr<engine::TweenSystem> tweens_;
    std::unique_ptr<engine::GuiSystem> gui_;
    std::unique_ptr<engine::ShapePressSystem> shapePresses_;
    std::unique_ptr<engine::Runtime> runtime_;
    bool startupSceneBuilt_ = false;
    bool freeCamera_ = false;
    std::exception_ptr startupError_;
};
