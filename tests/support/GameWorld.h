/*
 * Construction points process-wide state (settings, service log, recorder, haptics) at this world,
 * then builds a runtime with physics and tweens as its systems; destruction resets that state. Two
 * worlds alive at once would overwrite each other's setup. Tests advance time with Run and read
 * the collected log through Messages.
 */
#pragma once
// A headless game world for tests: a runtime with physics, the game's
// components registered, a settings store in a temporary folder, recording
// haptics and services, and the log captured.
#include <memory>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "TempDir.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SettingsStore.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/services/AnalyticsClient.h"
#include "engine/services/Haptics.h"
#include "engine/core/Recorder.h"
#include "engine/services/ServiceLog.h"
#include "engine/services/SocialSdk.h"
#include "engine/tween/TweenSystem.h"
#include "GameRegistration.h"

class GameWorld {
public:
    GameWorld() {
        RegisterGame();
        engine::SettingsStore::Get().Open(dir / "settings.json");
        engine::ServiceLog::SetFolder(dir.path());
        engine::ServiceLog::SetEnabled(true);
        engine::AnalyticsClient::Reset();
        engine::SocialSdk::Reset();
        engine::Recorder::Clear();
        engine::Recorder::SetEnabled(true);
        engine::Haptics::SetDevice(std::make_unique<engine::RecordingHaptics>());
        rt = std::make_unique<engine::Runtime>();
        physics = std::make_unique<engine::PhysicsWorld>();
        rt->AddSystem(physics.get());
        rt->AddSystem(&tweens);
    }
    ~GameWorld() {
        // The runtime was given raw pointers to its systems, so it goes before physics; tweens, a
        // member, outlives both.
        rt.reset();
        physics.reset();
        engine::Recorder::SetEnabled(false);
        engine::Recorder::Clear();
        engine::Haptics::SetDevice(nullptr);
        engine::ServiceLog::SetFolder({});
        engine::SettingsStore::Get().Open({});
        // The constructor leaves the asset root alone; this keeps a root changed by one test from
        // reaching the next.
        engine::Assets::SetRoot(HEADWAY_ASSETS_DIR);
    }

    // Runs frames of 1/60 s until `seconds` of game time have passed.
    void Run(double seconds, float dt = 1.0f / 60.0f) {
        // Rounds to the nearest frame: 1 s over the float 1/60 gives just under 60, which plain
        // truncation would cut to 59.
        const int frames = static_cast<int>(seconds / dt + 0.5);
        for (int i = 0; i < frames; ++i) rt->Frame(dt);
    }

    std::vector<std::string> Messages(engine::LogLevel level) const { return MessagesAt(log, level); }

    TempDir dir;
    engine::TweenSystem tweens;
    std::unique_ptr<engine::Runtime> rt;
    std::unique_ptr<engine::PhysicsWorld> physics;
    std::vector<LogLine> log;
    // Declared after log, which it writes to by reference, so it is destroyed first and still
    // records during the destructor body.
    LogCapture capture{log};
};
