#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorState.h"
#include "engine/anim/AnimatorTransition.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

// Plays clips on its object and its descendants through a controller of named
// states and trigger transitions. Each Update (scaled game time) it takes at
// most one transition whose trigger is set (consuming the trigger), advances
// the state and writes the clip's pose, cross-fading from the previous state
// while a transition lasts. A trigger no transition takes stays set.
// Clips are found by name among the animator's `clips`, then its `clipAssets`
// (assets/animations/...), then the built-in ones (AnimationClips).
// In data: {"type": "Animator", "defaultState": "Idle",
//   "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Die", "clip": "Die"}],
//   "transitions": [{"to": "Die", "trigger": "Die", "duration": 0.1}],
//   "clipAssets": ["animations/Wave.json"], "clips": [...]}.
class Animator : public Component {
public:
    template <class F>
    static void Reflect(F& f) {
        f("states", &Animator::states_);
        f("transitions", &Animator::transitions_);
        f("clips", &Animator::clips_);
        f("clipAssets", &Animator::clipAssets_);
        f("defaultState", &Animator::defaultState_);
    }

    // ---- set-up in code (before the first frame, or any time after)
    void AddClip(AnimationClip clip);
    void AddState(std::string name, std::string clip);
    // From any state when `from` is empty.
    void AddTransition(std::string from, std::string to, std::string trigger, float duration = 0.1f);
    // The state entered on the first Update (the first state when not set).
    void SetDefaultState(std::string name) { defaultState_ = std::move(name); }
    const std::vector<AnimatorState>& states() const { return states_; }
    const std::vector<AnimatorTransition>& transitions() const { return transitions_; }

    // ---- triggers
    // Setting a trigger that is not set yet is recorded ("animations": the
    // object's path, the trigger, the time) while the Recorder is on.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;

    // Switches to a state now, cross-fading over `fade` seconds; false for an unknown state.
    bool Play(std::string_view state, float fade = 0.0f);
    // Empty before the first Update.
    const std::string& currentState() const { return current_.name; }
    // Seconds the current state has been playing.
    float stateTime() const { return current_.time; }
    bool isInTransition() const { return fading_; }
    // The clip a name stands for here, or null.
    const AnimationClip* FindClip(std::string_view name) const;

    void Update() override;

private:
    struct Playing {
        std::string name;
        std::string clip;
        float time = 0.0f;
    };
    struct Binding {
        std::string path;
        ObjectRef object;
        bool resolved = false;
        glm::vec3 restPosition{0.0f};
        glm::quat restRotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 restScale{1.0f};
    };
    struct Target {
        std::string_view path;
        AnimatedProperty property;
    };

    const AnimatorState* FindState(std::string_view name) const;
    void Enter();
    void TakeTransition();
    void Apply();
    Binding* Bind(std::string_view path);
    const AnimationClip* ClipOf(const Playing& p) const { return p.clip.empty() ? nullptr : FindClip(p.clip); }

    std::vector<AnimatorState> states_;
    std::vector<AnimatorTransition> transitions_;
    std::vector<AnimationClip> clips_;
    std::vector<std::shared_ptr<const AnimationClip>> clipAssets_;
    std::string defaultState_;

    std::set<std::string, std::less<>> triggers_;
    std::vector<Binding> bindings_;
    Playing current_;
    Playing previous_;
    bool entered_ = false;
    bool fading_ = false;
    float fadeDuration_ = 0.0f;
    float fadeElapsed_ = 0.0f;
};

}  // namespace engine
