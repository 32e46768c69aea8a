#pragma once
// A headless runtime with the particle updater, frames of 1/64 s (exact in
// binary, so emission counts come out exact), and the billboard list cleared.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticleSystemUpdater.h"
#include "engine/render/DrawLists.h"

namespace particles_test {

constexpr float kDt = 1.0f / 64.0f;

class ParticleScene {
public:
    ParticleScene() {
        sink_ = engine::Log::AddSink([this](engine::LogLevel, const std::string& m) { log.push_back(m); });
        engine::Log::SetConsoleEnabled(false);
        engine::DrawLists::Clear();
        rt = std::make_unique<engine::Runtime>();
        rt->AddSystem(&updater);
    }
    ~ParticleScene() {
        rt.reset();
        engine::DrawLists::Clear();
        sink_.Reset();
        engine::Log::SetConsoleEnabled(true);
    }
    ParticleScene(const ParticleScene&) = delete;
    ParticleScene& operator=(const ParticleScene&) = delete;

    // An effect that emits nothing until its fields say so.
    engine::ParticleSystem* Effect(const std::string& name, glm::vec3 position = glm::vec3(0.0f)) {
        engine::GameObject* o = rt->CreateObject(name);
        o->transform().SetLocalPosition(position);
        auto* ps = o->AddComponent<engine::ParticleSystem>();
        ps->rateOverTime = 0.0f;
        return ps;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt->Frame(kDt);
    }

    engine::ParticleSystemUpdater updater;
    std::unique_ptr<engine::Runtime> rt;
    std::vector<std::string> log;

private:
    engine::Subscription sink_;
};

}  // namespace particles_test
