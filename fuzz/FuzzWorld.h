#pragma once
// What every fuzz target shares: a quiet log, a scratch folder of its own,
// and a headless game world built the way the game builds one (the same
// systems in the same order, recording stand-ins for the devices).
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SettingsStore.h"
#include "engine/gui/GuiSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/particles/ParticleSystemUpdater.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/NullRenderer.h"
#include "engine/services/AnalyticsClient.h"
#include "engine/services/Haptics.h"
#include "engine/services/ServiceLog.h"
#include "engine/services/SocialSdk.h"
#include "engine/tween/TweenSystem.h"

namespace fuzz {

// The input as text, as a file reader would hold it.
inline std::string Text(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

// A folder under the temporary folder for this process, made once and
// removed at exit.
inline const std::filesystem::path& Scratch() {
    static const std::filesystem::path dir = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "headway-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(Scratch(), ec);
        });
        return std::filesystem::path(pattern);
    }();
    return dir;
}

inline void WriteFile(const std::filesystem::path& p, std::string_view text) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!out) std::abort();
}

// Log lines stay off the console (a fuzzer prints its own progress), unless
// HEADWAY_FUZZ_LOG is set: to see what the game says about one input.
inline void QuietProcess() {
    engine::Log::SetConsoleEnabled(std::getenv("HEADWAY_FUZZ_LOG") != nullptr);
    engine::SettingsStore::Get().Open({});
    engine::ServiceLog::SetFolder({});
    engine::AnalyticsClient::Reset();
    engine::SocialSdk::Reset();
    engine::Haptics::SetDevice(std::make_unique<engine::RecordingHaptics>());
}

// A runtime with the game's systems, as the headless game has them.
class World {
public:
    World() {
        physics = std::make_unique<engine::PhysicsWorld>();
        input = std::make_unique<engine::InputSystem>();
        tweens = std::make_unique<engine::TweenSystem>();
        particles = std::make_unique<engine::ParticleSystemUpdater>();
        gui = std::make_unique<engine::GuiSystem>();
        engine::AudioSystem::Options o;
        o.openDevice = false;
        audio = std::make_unique<engine::AudioSystem>(o);
        rt = std::make_unique<engine::Runtime>();
        rt->AddSystem(physics.get());
        rt->AddSystem(input.get());
        rt->AddSystem(tweens.get());
        rt->AddSystem(particles.get());
        rt->AddSystem(gui.get());
        // The headless runner reads each scene's render settings through this one.
        rt->AddSystem(renderer.get());
    }
    ~World() {
        rt->SendApplicationQuit();
        rt.reset();
    }
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    void Run(int frames) {
        for (int i = 0; i < frames; ++i) rt->Frame(1.0 / 60.0);
    }

    // Declared in the order the game destroys them: the runtime first.
    std::unique_ptr<engine::NullRenderer> renderer = std::make_unique<engine::NullRenderer>();
    std::unique_ptr<engine::AudioSystem> audio;
    std::unique_ptr<engine::PhysicsWorld> physics;
    std::unique_ptr<engine::InputSystem> input;
    std::unique_ptr<engine::ParticleSystemUpdater> particles;
    std::unique_ptr<engine::TweenSystem> tweens;
    std::unique_ptr<engine::GuiSystem> gui;
    std::unique_ptr<engine::Runtime> rt;
};

}  // namespace fuzz
