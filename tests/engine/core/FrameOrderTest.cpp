// The order of one frame: first-frame hooks, fixed steps with the physics step
// after FixedUpdate, then once the systems' after-steps hook, input before Update, tweens, routines and delayed calls
// after it, LateUpdate, draw, and deferred destruction last.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "HookRecorder.h"
#include "engine/core/Routine.h"
#include "engine/core/Runtime.h"
#include "engine/core/System.h"
#include "engine/core/Time.h"

using coretest::AddRecorder;
using coretest::HookRecorder;
using ::testing::ElementsAre;

namespace {

// Stands for physics, input, tweens and the renderer.
class RecordingSystem : public engine::System {
public:
    void OnSceneSettings(const nlohmann::json& settings) override {
        HookRecorder::Log().push_back("sys.Settings " + settings.dump());
    }
    void FixedStep(float dt) override {
        HookRecorder::Log().push_back("sys.FixedStep");
        steps.push_back(dt);
    }
    void AfterFixedSteps() override { HookRecorder::Log().push_back("sys.AfterSteps"); }
    void BeforeUpdate() override { HookRecorder::Log().push_back("sys.Input"); }
    void AfterUpdate() override { HookRecorder::Log().push_back("sys.Tweens"); }
    void Draw() override { HookRecorder::Log().push_back("sys.Draw"); }
    std::vector<float> steps;
};

engine::Routine LogNextFrame() {
    co_await engine::NextFrame{};
    HookRecorder::Log().push_back("routine");
}

class CoreFrame : public ::testing::Test {
protected:
    void SetUp() override {
        HookRecorder::Log().clear();
        rt.AddSystem(&sys);
    }
    void TearDown() override { rt.RemoveSystem(&sys); }
    RecordingSystem sys;
    engine::Runtime rt;
};

TEST_F(CoreFrame, OneFrameRunsInTheDesignedOrder) {
    HookRecorder* a = AddRecorder(rt.CreateObject("A"), "A");
    engine::GameObject* victim = rt.CreateObject("V");
    AddRecorder(victim, "V");
    HookRecorder::Log().clear();
    rt.Frame(0.02f);
    EXPECT_THAT(HookRecorder::Log(),
                ElementsAre("A.Start", "V.Start", "A.FixedUpdate", "V.FixedUpdate", "sys.FixedStep", "sys.AfterSteps",
                            "sys.Input", "A.Update", "V.Update", "sys.Tweens", "A.LateUpdate", "V.LateUpdate",
                            "sys.Draw"));

    a->actions["Update"] = [victim](HookRecorder& self) {
        self.StartCoroutine(LogNextFrame());
        self.runtime().Destroy(victim);
        self.actions.erase("Update");
    };
    rt.Frame(0.02f);
    HookRecorder::Log().clear();
    a->Invoke([] { HookRecorder::Log().push_back("invoke"); }, 0.01f);
    rt.Frame(0.04f);  // two fixed steps; the routine and the delayed call are due
    EXPECT_THAT(HookRecorder::Log(),
                ElementsAre("A.FixedUpdate", "sys.FixedStep", "A.FixedUpdate", "sys.FixedStep", "sys.AfterSteps",
                            "sys.Input", "A.Update", "sys.Tweens", "routine", "invoke", "A.LateUpdate", "sys.Draw"));
    EXPECT_EQ(rt.objectCount(), 1u);
}

// A frame too short for a fixed step has no after-steps hook either.
TEST_F(CoreFrame, AFrameWithoutAStepHasNoAfterStepsHook) {
    AddRecorder(rt.CreateObject("A"), "A");
    rt.Frame(0.02f);
    HookRecorder::Log().clear();
    rt.Frame(0.01f);
    EXPECT_THAT(HookRecorder::Log(), ElementsAre("sys.Input", "A.Update", "sys.Tweens", "A.LateUpdate", "sys.Draw"));
    rt.Frame(0.01f);  // the two halves make a step
    EXPECT_THAT(HookRecorder::Log(), ::testing::Contains("sys.AfterSteps"));
}

TEST_F(CoreFrame, DestructionComesAfterDraw) {
    engine::GameObject* victim = rt.CreateObject("V");
    AddRecorder(victim, "V", {{"LateUpdate", [](HookRecorder& self) { self.runtime().Destroy(&self.gameObject()); }}});
    rt.Frame(0.02f);
    const auto& log = HookRecorder::Log();
    ASSERT_GE(log.size(), 3u);
    EXPECT_THAT(std::vector<std::string>(log.end() - 3, log.end()),
                ElementsAre("sys.Draw", "V.OnDisable", "V.OnDestroy"));
}

TEST_F(CoreFrame, FixedStepsFollowTheAccumulatedScaledTime) {
    engine::Time::SetFixedDeltaTime(0.01f);
    rt.Frame(0.035f);  // three steps, 0.005 left
    EXPECT_EQ(sys.steps.size(), 3u);
    engine::Time::SetTimeScale(0.5f);
    rt.Frame(0.03f);  // 0.015 of game time: 0.02 accumulated, two steps
    EXPECT_EQ(sys.steps.size(), 5u);
    for (float dt : sys.steps) EXPECT_FLOAT_EQ(dt, 0.01f);
    EXPECT_NEAR(engine::Time::time(), 0.05, 1e-6);
    EXPECT_NEAR(engine::Time::unscaledTime(), 0.065, 1e-6);

    // A long stall is capped, not caught up over the next frames.
    engine::Time::SetTimeScale(1.0f);
    rt.SetMaxFixedStepsPerFrame(4);
    sys.steps.clear();
    rt.Frame(1.0f);
    EXPECT_EQ(sys.steps.size(), 4u);
    rt.Frame(0.01f);  // the rest of the stall was dropped: one step, not four more
    EXPECT_EQ(sys.steps.size(), 5u);
}

TEST_F(CoreFrame, SceneSettingsReachEverySystem) {
    rt.ApplySceneSettings(nlohmann::json{{"fixedStep", 0.005}, {"gravity", -9.8}});
    EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), 0.005f);
    ASSERT_EQ(HookRecorder::Log().size(), 1u);
    EXPECT_THAT(HookRecorder::Log()[0], ::testing::HasSubstr("gravity"));
    rt.ApplySceneSettings(nlohmann::json::object());
    EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), 0.02f);
}

}  // namespace
