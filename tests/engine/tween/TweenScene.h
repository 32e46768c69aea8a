#pragma once
// A headless runtime with a tween system, the log captured, and helpers to
// run frames and read poses.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"

namespace tweentest {

constexpr double kDt = 0.125;  // exact in binary: frame times come out exact

class TweenScene {
public:
    TweenScene() {
        sink_ = engine::Log::AddSink([this](engine::LogLevel level, const std::string& m) {
            if (level != engine::LogLevel::Info) problems.push_back(m);
        });
        engine::Log::SetConsoleEnabled(false);
        rt = std::make_unique<engine::Runtime>();
        rt->AddSystem(&tweens);
    }
    ~TweenScene() {
        rt.reset();
        engine::Log::SetConsoleEnabled(true);
        sink_.Reset();
    }
    TweenScene(const TweenScene&) = delete;
    TweenScene& operator=(const TweenScene&) = delete;

    engine::GameObject* Object(const std::string& name, glm::vec3 position = glm::vec3(0.0f)) {
        engine::GameObject* o = rt->CreateObject(name);
        o->transform().SetLocalPosition(position);
        return o;
    }
    void Frames(int n, double dt = kDt) {
        for (int i = 0; i < n; ++i) rt->Frame(dt);
    }
    // Frames until the handle goes empty (at most `limit`); how many ran.
    int FramesUntilDone(const engine::TweenHandle& h, double dt = kDt, int limit = 1000) {
        int n = 0;
        while (h.IsActive() && n < limit) {
            rt->Frame(dt);
            ++n;
        }
        return n;
    }

    engine::TweenSystem tweens;  // outlives the runtime
    std::unique_ptr<engine::Runtime> rt;
    std::vector<std::string> problems;

private:
    engine::Subscription sink_;
};

inline void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// An angle in degrees folded into (-180, 180].
inline float Signed(float degrees) {
    float a = std::fmod(degrees, 360.0f);
    if (a > 180.0f) a -= 360.0f;
    if (a <= -180.0f) a += 360.0f;
    return a;
}

}  // namespace tweentest
