// Animation controllers: clips moving objects by path as their curves say,
// trigger transitions taken once and consumed, cross-fades, clips from data,
// and the built-in character clips.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "TempDir.h"
#include "engine/anim/AnimationClips.h"
#include "engine/anim/Animator.h"
#include "engine/core/Assets.h"
#include "engine/core/DataError.h"
#include "engine/core/Log.h"
#include "engine/core/Recorder.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/particles/FxComponents.h"

using engine::AnimatedProperty;
using engine::AnimationClip;
using engine::AnimationClips;
using engine::Animator;
using engine::CurveInterpolation;
using engine::WrapMode;

namespace {

constexpr float kDt = 1.0f / 64.0f;  // exact in binary: state times come out exact

// Gives each test a fresh runtime and collects what the engine complains about. Tests build
// objects by hand, step time with Frames and then read transforms back, so no window or renderer
// takes part.
class AnimScene : public ::testing::Test {
protected:
    AnimScene() {
        // Messages of every level but Info land in problems, so a test can demand a quiet run or
        // check the exact complaint. The runtime is a member initialiser and already exists here,
        // so messages from its construction are not collected.
        sink_ = engine::Log::AddSink([this](engine::LogLevel l, const std::string& m) {
            if (l != engine::LogLevel::Info) problems.push_back(m);
        });
        engine::Log::SetConsoleEnabled(false);
    }
    ~AnimScene() override {
        // The runtime goes first, while the sink still listens and the console is still off. Left
        // to the implicit order, sink_ would go before it, being declared later.
        rt.reset();
        sink_.Reset();
        engine::Log::SetConsoleEnabled(true);
        // The root is shared by the whole process. The data test points it at a temporary
        // directory, and later tests would look there if it were not put back.
        engine::Assets::SetRoot(HEADWAY_ASSETS_DIR);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt->Frame(kDt);
    }
    // A character: a torso with two arms and a head, placed away from the origin.
    engine::GameObject* Character() {
        engine::GameObject* torso = rt->CreateObject("Torso");
        // The nonzero rest position lets tests tell an offset from an overwrite: an additive clip
        // must leave x at 3 and move y around 0.9. Later expectations repeat these numbers, so
        // change them together.
        torso->transform().SetLocalPosition({3.0f, 0.9f, 0.0f});
        Child(torso, "ArmLeft", {0.5f, 0.6f, 0.0f});
        Child(torso, "ArmRight", {-0.5f, 0.6f, 0.0f});
        Child(torso, "Head", {0.0f, 1.3f, 0.0f});
        return torso;
    }
    // The position is local to the parent, which is also the space the clips animate in.
    engine::GameObject* Child(engine::GameObject* parent, const std::string& name, glm::vec3 position) {
        engine::GameObject* o = rt->CreateObject(name, &parent->transform());
        o->transform().SetLocalPosition(position);
        return o;
    }
    // The result of Find is dereferenced unchecked, so the path must name a descendant that
    // exists.
    engine::Transform& Limb(engine::GameObject* root, const char* path) { return *root->transform().Find(path); }

    std::unique_ptr<engine::Runtime> rt = std::make_unique<engine::Runtime>();
    std::vector<std::string> problems;

private:
    engine::Subscription sink_;
};

// Moves "Arms/Left" along x from 0 to 8 over one second.
AnimationClip Reach(CurveInterpolation interpolation, WrapMode wrap) {
    AnimationClip c;
    c.name = "Reach";
    c.wrap = wrap;
    // Eight units in one second make the expected values easy to derive: on the linear curve x is
    // 8 times the clip time in seconds, so 0.5 s gives 4.
    c.Add("Arms/Left", AnimatedProperty::Position, interpolation, {{0.0f, {0, 0, 0}}, {1.0f, {8, 0, 0}}});
    return c;
}

// Holds the animator's object at x for as long as it plays.
AnimationClip Hold(const std::string& name, float x) {
    AnimationClip c;
    c.name = name;
    c.wrap = WrapMode::Loop;
    // The empty path addresses the animator's own object. Both keys carry the same value, so x is
    // the same at whatever time the curve is read, and a test can tell from the position alone
    // which clip is applied.
    c.Add("", AnimatedProperty::Position, CurveInterpolation::Linear, {{0.0f, {x, 0, 0}}, {1.0f, {x, 0, 0}}});
    return c;
}

// One row of the curve table: run the Reach clip for this many frames of 1/64 s, then compare the
// local x of the moved child.
struct CurveCase {
    const char* name;
    CurveInterpolation interpolation;
    WrapMode wrap;
    int frames;
    float expectedX;
};

class AnimCurve : public AnimScene, public ::testing::WithParamInterface<CurveCase> {};

}  // namespace

TEST_P(AnimCurve, MovesAChildByPathAsTheCurveSays) {
    const CurveCase& c = GetParam();
    engine::GameObject* body = rt->CreateObject("Body");
    // Two levels of children, so that the clip's path "Arms/Left" has to be followed through a
    // middle object.
    engine::GameObject* arms = Child(body, "Arms", {0, 0, 0});
    engine::GameObject* left = Child(arms, "Left", {0, 0, 0});
    auto* animator = body->AddComponent<Animator>();
    animator->AddClip(Reach(c.interpolation, c.wrap));
    animator->AddState("Reach", "Reach");
    Frames(c.frames);
    // State time runs on past the clip's end and is not wrapped: the 96-frame case reads 1.5 s and
    // the 80-frame loop reads 1.25 s, though the clip lasts one second.
    EXPECT_NEAR(animator->stateTime(), c.frames * kDt, 1e-6f);
    // For the loop case 1.25 s wraps to 0.25 s, and 8 * 0.25 = 2. For the clamped case 1.5 s is
    // held at the last key, 8. A smooth quarter gives 8 * 0.15625 = 1.25.
    EXPECT_NEAR(left->transform().localPosition().x, c.expectedX, 1e-4f);
    EXPECT_EQ(body->transform().localPosition(), glm::vec3(0.0f)) << "only the animated path moves";
    EXPECT_TRUE(problems.empty());
}

// Smoothstep: at a quarter of the way, 3u^2 - 2u^3 = 0.15625.
INSTANTIATE_TEST_SUITE_P(AnimCurve, AnimCurve,
                         ::testing::Values(CurveCase{"LinearHalfWay", CurveInterpolation::Linear, WrapMode::Clamp, 32, 4.0f},
                                           CurveCase{"SmoothQuarter", CurveInterpolation::Smooth, WrapMode::Clamp, 16, 1.25f},
                                           CurveCase{"SmoothHalfWay", CurveInterpolation::Smooth, WrapMode::Clamp, 32, 4.0f},
                                           CurveCase{"ClampHoldsTheEnd", CurveInterpolation::Linear, WrapMode::Clamp, 96, 8.0f},
                                           CurveCase{"LoopStartsOver", CurveInterpolation::Linear, WrapMode::Loop, 80, 2.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimScene, AnimAdditiveClipsMoveFromTheRestPose) {
    engine::GameObject* torso = Character();
    auto* animator = torso->AddComponent<Animator>();
    AnimationClip c;
    c.name = "Lift";
    // Additive keys are offsets from the rest pose: positions add to it and scales multiply it, so
    // the neutral scale key is 1 and not 0.
    c.additive = true;
    c.Add("ArmLeft", AnimatedProperty::Position, CurveInterpolation::Linear, {{0.0f, {0, 0, 0}}, {1.0f, {0, 1, 0}}});
    c.Add("ArmLeft", AnimatedProperty::Rotation, CurveInterpolation::Linear, {{0.0f, {0, 0, 0}}, {1.0f, {0, 0, 90}}});
    c.Add("Head", AnimatedProperty::Scale, CurveInterpolation::Linear, {{0.0f, {1, 1, 1}}, {1.0f, {2, 2, 2}}});
    animator->AddClip(c);
    animator->AddState("Lift", "Lift");
    // Set after the state is added but before the first frame, and it still counts as the rest
    // scale: 0.5 times the last key's 2 gives the 1.0 expected below.
    Limb(torso, "Head").SetLocalScale({0.5f, 0.5f, 0.5f});
    // 64 frames are exactly one second, which lands on the last keys.
    Frames(64);
    const auto& arm = Limb(torso, "ArmLeft");
    EXPECT_NEAR(arm.localPosition().x, 0.5f, 1e-4f);
    // Rest height 0.6 plus the full offset of 1. The x above stays at its rest value of 0.5
    // because the offset has no x part.
    EXPECT_NEAR(arm.localPosition().y, 1.6f, 1e-4f);
    EXPECT_NEAR(arm.localEulerAngles().z, 90.0f, 1e-2f);
    EXPECT_NEAR(Limb(torso, "Head").localScale().x, 1.0f, 1e-4f) << "scales multiply the rest scale";
    EXPECT_EQ(torso->transform().localPosition(), glm::vec3(3.0f, 0.9f, 0.0f));
}

TEST_F(AnimScene, AnimFollowsScaledGameTime) {
    engine::GameObject* body = rt->CreateObject("Body");
    Child(Child(body, "Arms", {}), "Left", {});
    auto* animator = body->AddComponent<Animator>();
    animator->AddClip(Reach(CurveInterpolation::Linear, WrapMode::Clamp));
    animator->AddState("Reach", "Reach");
    // 64 frames of 1/64 s are one unscaled second, which the scale turns into 0.25 s of state
    // time. The linear reach is then at 8 * 0.25 = 2.
    engine::Time::SetTimeScale(0.25f);
    Frames(64);
    EXPECT_NEAR(animator->stateTime(), 0.25f, 1e-6f);
    EXPECT_NEAR(Limb(body, "Arms/Left").localPosition().x, 2.0f, 1e-4f);
}

// An animator with three states joined by instant transitions, already one frame into Idle when a
// test begins. That first frame matters to the tests that count state time.
class AnimTrigger : public AnimScene {
protected:
    void SetUp() override {
        body = rt->CreateObject("Body");
        animator = body->AddComponent<Animator>();
        for (const char* s : {"Idle", "Dance", "Die"}) {
            // Each state holds x at the length of its own name: Idle 4, Dance 5, Die 3. The
            // lengths must stay different, since X() is how the tests see which clip is applied.
            animator->AddClip(Hold(s, static_cast<float>(std::string(s).size())));
            animator->AddState(s, s);
        }
        animator->AddTransition("Idle", "Dance", "Win", 0.0f);
        animator->AddTransition("Dance", "Idle", "Calm", 0.0f);
        // An empty source state means the transition may start from any state.
        animator->AddTransition("", "Die", "Hit", 0.0f);
        // The default state is entered by running a frame. The assertion after it is fatal, so a
        // wrong default stops the test body from running at all.
        Frames(1);
        ASSERT_EQ(animator->currentState(), "Idle") << "the first state is the default";
    }
    float X() const { return body->transform().localPosition().x; }

    engine::GameObject* body = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimTrigger, SwitchesStateOnceAndConsumesTheTrigger) {
    animator->SetTrigger("Win");
    EXPECT_TRUE(animator->IsTriggerSet("Win"));
    // The trigger is only stored when set; the next frame takes the transition, clears the trigger
    // and already applies the new clip.
    Frames(1);
    EXPECT_EQ(animator->currentState(), "Dance");
    EXPECT_FALSE(animator->IsTriggerSet("Win"));
    EXPECT_FLOAT_EQ(X(), 5.0f) << "the new state's clip is applied";
    Frames(10);
    EXPECT_EQ(animator->currentState(), "Dance");
    // The frame that enters the state also advances it, so 1 + 10 frames give 11 steps. Entering
    // again on each frame would keep the time at a single step.
    EXPECT_NEAR(animator->stateTime(), 11 * kDt, 1e-6f) << "entered once, not again every frame";
}

TEST_F(AnimTrigger, ATriggerNoTransitionTakesStaysSet) {
    animator->SetTrigger("Jump");  // no transition uses it
    animator->SetTrigger("Calm");  // only from Dance
    Frames(5);
    EXPECT_EQ(animator->currentState(), "Idle");
    EXPECT_TRUE(animator->IsTriggerSet("Jump"));
    EXPECT_TRUE(animator->IsTriggerSet("Calm"));
    // Win and Calm are now both set. The first frame goes from Idle to Dance by Win; Calm would
    // apply from Dance at once, but it has to wait for the second frame, which returns to Idle.
    animator->SetTrigger("Win");
    Frames(1);
    EXPECT_EQ(animator->currentState(), "Dance") << "one transition a frame";
    Frames(1);
    EXPECT_EQ(animator->currentState(), "Idle") << "the waiting trigger is taken once it applies";
    EXPECT_FALSE(animator->IsTriggerSet("Calm"));
    EXPECT_TRUE(animator->IsTriggerSet("Jump"));
    animator->ResetTrigger("Jump");
    EXPECT_FALSE(animator->IsTriggerSet("Jump"));
}

TEST_F(AnimTrigger, SettingATriggerIsRecordedWithTheObjectsPathOncePerSetting) {
    // A second animator on a child, so that the record has to carry the full path "Body/Model" and
    // not just the object's own name.
    engine::GameObject* model = Child(body, "Model", {0, 0, 0});
    Animator* inner = model->AddComponent<Animator>();
    // The recorder is shared by the process, so it is emptied before use, then switched off and
    // emptied again below to keep entries from crossing between tests.
    engine::Recorder::Clear();
    engine::Recorder::SetEnabled(true);
    inner->SetTrigger("Wave");
    inner->SetTrigger("Wave");  // already set: nothing new
    animator->SetTrigger("Win");
    Frames(1);                      // Win is taken; Wave waits (no transition)
    animator->SetTrigger("Win");    // set again after it was consumed
    inner->ResetTrigger("Wave");
    inner->SetTrigger("Wave");
    // Taken as a value of its own, so clearing the recorder afterwards does not affect the checks.
    const nlohmann::json got = engine::Recorder::Category("animations");
    engine::Recorder::SetEnabled(false);
    engine::Recorder::Clear();
    // Five settings less the one repeated while still set leave four entries. The assertion is
    // fatal because the loop below indexes want, which has four elements, by got's size.
    ASSERT_EQ(got.size(), 4u) << got.dump();
    const std::pair<const char*, const char*> want[] = {
        {"Body/Model", "Wave"}, {"Body", "Win"}, {"Body", "Win"}, {"Body/Model", "Wave"}};
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i]["object"], want[i].first) << i;
        EXPECT_EQ(got[i]["trigger"], want[i].second) << i;
    }
    // One frame ran between the two settings of Win, so their times must differ, and in that
    // order.
    EXPECT_LT(got[1]["time"].get<double>(), got[2]["time"].get<double>());
}

TEST_F(AnimTrigger, AnAnyStateTransitionFiresFromEveryOtherState) {
    // Goes through Dance first, so the any-state transition is tried from a state other than the
    // default.
    animator->SetTrigger("Win");
    Frames(1);
    animator->SetTrigger("Hit");
    Frames(1);
    EXPECT_EQ(animator->currentState(), "Die");
    EXPECT_FLOAT_EQ(X(), 3.0f);
    Frames(8);
    // Die is already playing, and an any-state transition does not lead back into the current
    // state. The trigger therefore finds no taker and stays set.
    animator->SetTrigger("Hit");
    Frames(1);
    EXPECT_EQ(animator->currentState(), "Die");
    // One frame to enter, eight more, and one with the trigger set again make ten steps. Entering
    // Die afresh would have reset the count.
    EXPECT_NEAR(animator->stateTime(), 10 * kDt, 1e-6f) << "not into the state already playing";
    EXPECT_TRUE(animator->IsTriggerSet("Hit"));
}

TEST_F(AnimTrigger, ACrossFadeBlendsThePreviousStateIntoTheNext) {
    // Half a second is 32 frames. This second way from Idle to Die has its own trigger, so the
    // instant one in SetUp cannot fire instead.
    animator->AddTransition("Idle", "Die", "Fade", 0.5f);
    animator->SetTrigger("Fade");
    Frames(16);  // half the fade: 16 of its 32 frames
    EXPECT_TRUE(animator->isInTransition());
    // The target counts as the current state from the start of the fade, not from its end.
    EXPECT_EQ(animator->currentState(), "Die");
    // Halfway between Idle's 4 and Die's 3, that is 3.5.
    EXPECT_NEAR(X(), 4.0f + (3.0f - 4.0f) * 0.5f, 1e-4f);
    Frames(16);
    EXPECT_FALSE(animator->isInTransition());
    // With the fade over, Idle has no weight left and x is exactly Die's value.
    EXPECT_FLOAT_EQ(X(), 3.0f);
}

TEST_F(AnimScene, AnimUnknownStatesAreReportedNotFollowed) {
    engine::GameObject* body = rt->CreateObject("Body");
    auto* animator = body->AddComponent<Animator>();
    animator->AddState("Idle", "Idle");
    // The target state does not exist. The transition must neither be followed nor use up its
    // trigger.
    animator->AddTransition("", "Nowhere", "Go", 0.0f);
    animator->SetTrigger("Go");
    // The trigger stays set over both frames, yet only one message about "Nowhere" is expected, so
    // the report is not repeated on each frame.
    Frames(2);
    EXPECT_EQ(animator->currentState(), "Idle");
    EXPECT_TRUE(animator->IsTriggerSet("Go"));
    EXPECT_FALSE(animator->Play("Missing"));
    // Fatal, because both messages are indexed next. The count also shows that the Idle state,
    // given no clip by AddClip here, caused no complaint.
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_NE(problems[0].find("Nowhere"), std::string::npos) << problems[0];
    EXPECT_NE(problems[1].find("Missing"), std::string::npos) << problems[1];
}

TEST_F(AnimScene, AnimDieTopplesSidewaysAndStaysDown) {
    engine::GameObject* torso = Character();
    auto* animator = torso->AddComponent<Animator>();
    animator->AddState("Idle", "Idle");
    animator->AddState("Die", "Die");
    animator->AddTransition("", "Die", "Die", 0.1f);
    // Lets Idle run for 40/64 = 0.625 s, so that the fall starts from a moving pose and not from
    // rest.
    Frames(40);
    animator->SetTrigger("Die");
    Frames(80);  // past the clip's one second
    const glm::vec3 down = torso->transform().localPosition();
    EXPECT_NEAR(torso->transform().localEulerAngles().z, 90.0f, 0.01f);
    EXPECT_LT(down.y, 0.9f) << "lies lower than it stood";
    // Three more seconds. The position must match exactly, which holds only if the clamped clip
    // stays on its last key and nothing of Idle is blended in any more.
    Frames(192);
    EXPECT_NEAR(torso->transform().localEulerAngles().z, 90.0f, 0.01f);
    EXPECT_EQ(torso->transform().localPosition(), down);
    EXPECT_EQ(animator->currentState(), "Die");
}

TEST(AnimBuiltInClips, AreMadeForTheCharacterRig) {
    struct Case {
        const char* name;
        WrapMode wrap;
    };
    const std::vector<Case> cases{{"Idle", WrapMode::Loop}, {"Dance", WrapMode::Loop}, {"Die", WrapMode::Clamp},
                                  {"Shrug", WrapMode::Clamp}};
    // Ties the table to the list of built-in clips: adding a clip fails here until it gets a row
    // of its own.
    EXPECT_EQ(AnimationClips::Names().size(), cases.size());
    EXPECT_EQ(AnimationClips::Get("Moonwalk"), nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto clip = AnimationClips::Get(c.name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->wrap, c.wrap);
        EXPECT_TRUE(clip->additive);
        EXPECT_EQ(clip->Problem(), "");
        EXPECT_GT(clip->duration(), 0.0f);
        for (const auto& curve : clip->curves) {
            // These are the children that Character() creates, plus the empty path for the torso
            // itself. A curve with another path would have nothing to move on this rig.
            EXPECT_TRUE(curve.path.empty() || curve.path == "ArmLeft" || curve.path == "ArmRight" || curve.path == "Head")
                << curve.path;
            const glm::vec3 start = curve.Evaluate(0.0f);
            const glm::vec3 end = curve.Evaluate(clip->duration());
            // The value that leaves an additive target unchanged: 1 for scale, which multiplies,
            // and 0 for position and rotation, which add.
            const glm::vec3 rest = curve.property == AnimatedProperty::Scale ? glm::vec3(1.0f) : glm::vec3(0.0f);
            EXPECT_EQ(start, rest) << curve.path << ": starts from the rest pose";
            if (c.wrap == WrapMode::Loop) {
                // A loop jumps from its end to its start, so any difference between the two would
                // show as a jerk on every round.
                EXPECT_EQ(end, start) << curve.path << ": loops seamlessly";
            }
        }
    }
    // The loop above compares end poses for looping clips only, so the clamped Shrug is checked by
    // itself. Die is left out because it ends toppled over.
    EXPECT_EQ(AnimationClips::Get("Shrug")->Find("ArmLeft", AnimatedProperty::Rotation)->Evaluate(1.0f), glm::vec3(0.0f))
        << "a shrug ends back at rest";
}

TEST_F(AnimScene, AnimDanceMovesArmsAndHopsThenIdleBreathesGently) {
    engine::GameObject* torso = Character();
    auto* animator = torso->AddComponent<Animator>();
    animator->AddState("Dance", "Dance");
    animator->AddState("Idle", "Idle");
    animator->AddTransition("Dance", "Idle", "Rest", 0.0f);
    float highestHop = 0.0f, leftArmUp = 0.0f, rightArmUp = 0.0f;
    for (int i = 0; i < 64; ++i) {
        // Stepping one frame at a time samples the whole second, because peaks in the middle of
        // the motion would be missed by looking only at the end.
        Frames(1);
        highestHop = std::max(highestHop, torso->transform().localPosition().y - 0.9f);
        const float l = Limb(torso, "ArmLeft").localEulerAngles().z;
        // The right arm swings the opposite way, so its angle is mirrored: 240 becomes 360 - 240 =
        // 120 degrees raised.
        const float r = 360.0f - Limb(torso, "ArmRight").localEulerAngles().z;
        leftArmUp = std::max(leftArmUp, l < 180.0f ? l : 0.0f);
        // Readings of 180 or more mean the arm is at rest or turned the other way and count as
        // zero. At rest the mirrored angle is 360, which would otherwise pass as a huge lift.
        rightArmUp = std::max(rightArmUp, r < 180.0f ? r : 0.0f);
    }
    EXPECT_GT(highestHop, 0.08f);
    EXPECT_GT(leftArmUp, 120.0f);
    EXPECT_GT(rightArmUp, 120.0f);
    animator->SetTrigger("Rest");
    float bob = 0.0f;
    // 160 frames are 2.5 s. The absolute value counts movement below the rest height as well as
    // above it.
    for (int i = 0; i < 160; ++i) {
        Frames(1);
        bob = std::max(bob, std::fabs(torso->transform().localPosition().y - 0.9f));
    }
    EXPECT_GT(bob, 0.01f);
    EXPECT_LT(bob, 0.05f);
    // Idle follows without a fade, so a sideways offset left over from the dance would still be
    // visible here.
    EXPECT_NEAR(torso->transform().localPosition().x, 3.0f, 1e-5f) << "the dance left the torso where it stood";
}

TEST_F(AnimScene, AnimReadsControllersAndClipAssetsFromData) {
    // The templates below name their component by the string "Animator", so the type has to be
    // registered before they are instantiated.
    engine::RegisterFxComponents();
    TempDir dir;
    dir.Write("animations/Wave.json", R"({"name": "Wave", "wrap": "Loop", "additive": true, "curves": [
        {"path": "Hand", "property": "Rotation", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 0, 40]}]}]})");
    // The second key's time, 0.5, comes before the first key's 1, which is the error this file
    // exists to provoke.
    dir.Write("animations/Broken.json", R"({"name": "Broken", "curves": [
        {"path": "", "keys": [{"time": 1, "value": [0, 0, 0]}, {"time": 0.5, "value": [1, 0, 0]}]}]})");
    dir.Write("templates/Waver.json", R"({"name": "Waver", "components": [{"type": "Animator",
        "defaultState": "Stand",
        "states": [{"name": "Stand", "clip": "Still"}, {"name": "Wave", "clip": "Wave"}],
        "transitions": [{"from": "Stand", "to": "Wave", "trigger": "Hello", "duration": 0}],
        "clipAssets": ["animations/Wave.json"],
        "clips": [{"name": "Still", "curves": [{"path": "Hand", "property": "Position",
                   "keys": [{"time": 0, "value": [0.2, 0, 0]}]}]}]}],
      "children": [{"name": "Hand", "position": [1, 1, 0]}]})");
    dir.Write("templates/BrokenWaver.json", R"({"name": "BrokenWaver", "components": [{"type": "Animator",
        "clipAssets": ["animations/Broken.json"]}]})");
    engine::Assets::SetRoot(dir.path());

    engine::GameObject* waver = engine::Assets::LoadTemplate("Waver")->Instantiate(*rt);
    auto* animator = waver->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    Frames(1);
    EXPECT_EQ(animator->currentState(), "Stand");
    // The inline clip is not additive, so its single key replaces the rest position of (1, 1, 0).
    // Added to it, the key would have given (1.2, 1, 0).
    EXPECT_EQ(Limb(waver, "Hand").localPosition(), glm::vec3(0.2f, 0.0f, 0.0f)) << "an absolute inline clip";
    animator->SetTrigger("Hello");
    // Half of the one-second clip, as the transition has no fade: 40 degrees * 0.5 = 20.
    Frames(32);
    EXPECT_EQ(animator->currentState(), "Wave");
    EXPECT_NEAR(Limb(waver, "Hand").localEulerAngles().z, 20.0f, 1e-2f);
    // Checked before the broken template is loaded, so it speaks for the good data alone.
    EXPECT_TRUE(problems.empty());

    try {
        engine::Assets::LoadTemplate("BrokenWaver")->Instantiate(*rt);
        FAIL() << "keys out of time order are a data error";
    } catch (const engine::DataError& e) {
        // The message has to name the clip file, not just the template that refers to it, so that
        // whoever edits the data can find the mistake.
        EXPECT_NE(std::string(e.what()).find("Broken.json"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("order"), std::string::npos) << e.what();
    }
}
