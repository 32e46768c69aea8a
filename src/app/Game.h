#pragma once
#include <memory>

#include "app/Options.h"
#include "engine/core/Runtime.h"

namespace engine {
class AudioSystem;
class GuiSystem;
class InputSystem;
class ParticleSystemUpdater;
class PhysicsWorld;
class TweenSystem;
}  // namespace engine

// The game as one object: the runtime with its systems, the player's data
// folder and store, the services, and the edition's scenes.
class Game {
public:
    // Throws engine::DataError for data that cannot be loaded.
    explicit Game(const Options& options);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    engine::Runtime& runtime() { return *runtime_; }
    engine::InputSystem& input() { return *input_; }
    void Frame(double dt) { runtime_->Frame(dt); }
    const std::filesystem::path& dataDir() const { return dataDir_; }

private:
    std::filesystem::path dataDir_;
    std::unique_ptr<engine::AudioSystem> audio_;
    std::unique_ptr<engine::Runtime> runtime_;
    std::unique_ptr<engine::PhysicsWorld> physics_;
    std::unique_ptr<engine::InputSystem> input_;
    std::unique_ptr<engine::ParticleSystemUpdater> particles_;
    std::unique_ptr<engine::TweenSystem> tweens_;
    std::unique_ptr<engine::GuiSystem> gui_;
};
