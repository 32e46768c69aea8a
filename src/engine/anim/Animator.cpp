/*
 * Turns triggers and states into transforms, once per Update. The first Update enters the default
 * state unless Play has already chosen one; after that a transition may switch state, the clocks
 * advance, and Apply samples the current clip and, during a fade, the previous one. Bind ties each
 * curve path to an object and remembers its rest pose, which must be read before the first write
 * because additive clips and one-sided fades build on it. States refer to clips by name, looked up
 * again on each Apply, so AddClip may replace a clip while it plays.
 */
#include "engine/anim/Animator.h"

#include <algorithm>

#include "engine/anim/AnimationClips.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Recorder.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
glm::vec3 SampleVector(const AnimationClip* clip, float time, std::string_view path, AnimatedProperty property,
                       const glm::vec3& rest) {
    const AnimationCurve* curve = clip ? clip->Find(path, property) : nullptr;
    if (!curve) return rest;
    const glm::vec3 v = curve->Evaluate(clip->LocalTime(time));
    if (!clip->additive) return v;
    return property == AnimatedProperty::Scale ? rest * v : rest + v;
}

glm::quat SampleRotation(const AnimationClip* clip, float time, std::string_view path, const glm::quat& rest) {
    const AnimationCurve* curve = clip ? clip->Find(path, AnimatedProperty::Rotation) : nullptr;
    if (!curve) return rest;
    const glm::quat q = EulerToQuat(curve->Evaluate(clip->LocalTime(time)));
    // With rest on the left, the clip's turn happens in the object's own rested axes, before the
    // rest rotation is applied.
    return clip->additive ? rest * q : q;
}
}  // namespace

void Animator::AddClip(AnimationClip clip) {
    auto same = std::find_if(clips_.begin(), clips_.end(), [&](const AnimationClip& c) { return c.name == clip.name; });
    if (same != clips_.end())
        *same = std::move(clip);
    else
        clips_.push_back(std::move(clip));
}

void Animator::AddState(std::string name, std::string clip) {
    for (auto& s : states_)
        if (s.name == name) {
            s.clip = std::move(clip);
            return;
        }
    states_.push_back({std::move(name), std::move(clip)});
}

void Animator::AddTransition(std::string from, std::string to, std::string trigger, float duration) {
    transitions_.push_back({std::move(from), std::move(to), std::move(trigger), duration});
}

void Animator::SetTrigger(std::string_view name) {
    // A trigger that is already set ends here, so repeated calls before it is consumed add one
    // record, not several.
    if (!triggers_.emplace(name).second || !Recorder::enabled()) return;
    // A run's record names the animated object by its path from the scene's top.
    std::string path = gameObject().name();
    for (const GameObject* o = gameObject().parent(); o; o = o->parent()) path = o->name() + "/" + path;
    Recorder::Record("animations", {{"object", path}, {"trigger", std::string(name)}, {"time", Time::time()}});
}

void Animator::ResetTrigger(std::string_view name) {
    if (auto it = triggers_.find(name); it != triggers_.end()) triggers_.erase(it);
}

bool Animator::IsTriggerSet(std::string_view name) const { return triggers_.find(name) != triggers_.end(); }

const AnimatorState* Animator::FindState(std::string_view name) const {
    for (const auto& s : states_)
        if (s.name == name) return &s;
    return nullptr;
}

const AnimationClip* Animator::FindClip(std::string_view name) const {
    // The search order lets an animator's own clip named "Idle" replace the built-in one. A
    // pointer into clips_ is good only until that vector changes.
    for (const auto& c : clips_)
        if (c.name == name) return &c;
    for (const auto& c : clipAssets_)
        if (c && c->name == name) return c.get();
    return AnimationClips::Get(name).get();  // built-ins live for the run
}

bool Animator::Play(std::string_view state, float fade) {
    const AnimatorState* s = FindState(state);
    if (!s) {
        Log::Warning("Animator on \"" + gameObject().name() + "\": no state \"" + std::string(state) + "\"");
        return false;
    }
    // A missing clip only warns: the state is still entered, and its objects go to their rest
    // pose. An empty clip name is a valid state without animation.
    if (!s->clip.empty() && !FindClip(s->clip))
        Log::Warning("Animator on \"" + gameObject().name() + "\": state \"" + s->name + "\" has no clip \"" + s->clip +
                     "\"");
    // Even a fade of 0 sets fading_. Apply then runs once with full weight on the new state, which
    // returns properties that only the old clip drove to rest. The very first state has nothing to
    // fade from.
    if (!current_.name.empty()) {
        previous_ = current_;
        fading_ = true;
        fadeDuration_ = std::max(0.0f, fade);
        fadeElapsed_ = 0.0f;
    }
    // The clip name is copied, so a later AddState for this state takes effect the next time it is
    // played.
    current_ = {s->name, s->clip, 0.0f};
    entered_ = true;
    return true;
}

// Bad clips and transitions are logged here once, and the animator carries on with the rest.
void Animator::Enter() {
    entered_ = true;
    const std::string& who = gameObject().name();
    for (const auto& c : clips_)
        if (auto p = c.Problem(); !p.empty()) Log::Error("Animator on \"" + who + "\": clip \"" + c.name + "\": " + p);
    for (const auto& t : transitions_) {
        if (!FindState(t.to)) Log::Error("Animator on \"" + who + "\": a transition goes to no state \"" + t.to + "\"");
        if (!t.from.empty() && !FindState(t.from))
            Log::Error("Animator on \"" + who + "\": a transition comes from no state \"" + t.from + "\"");
    }
    const std::string first = !defaultState_.empty() ? defaultState_ : states_.empty() ? std::string() : states_[0].name;
    if (!first.empty()) Play(first);
}

void Animator::TakeTransition() {
    // List order is priority: the first transition that fits wins, and other set triggers wait for
    // a later frame. One skipped for its state or an unknown target leaves its trigger set.
    for (const auto& t : transitions_) {
        if (!IsTriggerSet(t.trigger)) continue;
        // From any state: never into the state already playing.
        if (t.from.empty() ? t.to == current_.name : t.from != current_.name) continue;
        if (!FindState(t.to)) continue;
        ResetTrigger(t.trigger);
        Play(t.to, t.duration);
        return;
    }
}

void Animator::Update() {
    if (!entered_) Enter();
    if (current_.name.empty()) return;
    // Runs before the clocks advance, so a state entered now already shows dt of its clip and fade
    // this frame. With dt = 0.02 and a 0.1 second fade, the first weight is 0.2.
    TakeTransition();
    const float dt = Time::deltaTime();
    current_.time += dt;
    if (fading_) {
        previous_.time += dt;
        fadeElapsed_ += dt;
    }
    Apply();
}

// Returns null when the path has no object yet, trying again on the next call, or when the object
// once found is gone; that one is not looked up again. The pointer lasts only until another Bind
// call adds an entry.
Animator::Binding* Animator::Bind(std::string_view path) {
    auto it = std::find_if(bindings_.begin(), bindings_.end(), [&](const Binding& b) { return b.path == path; });
    if (it == bindings_.end()) {
        bindings_.push_back({});
        bindings_.back().path = std::string(path);
        it = bindings_.end() - 1;
    }
    Binding& b = *it;
    if (!b.resolved) {
        // Children made after the animator started are picked up once they exist.
        Transform* t = path.empty() ? &transform() : transform().Find(path);
        if (!t) return nullptr;
        b.object = ObjectRef(&t->gameObject());
        b.resolved = true;
        // Captured once, just before Apply first writes to this object. Reading it again later
        // would take an animated pose as the rest pose and make additive offsets pile up.
        b.restPosition = t->localPosition();
        b.restRotation = t->localRotation();
        b.restScale = t->localScale();
    }
    return b.object ? &b : nullptr;
}

void Animator::Apply() {
    const AnimationClip* clip = ClipOf(current_);
    const AnimationClip* from = fading_ ? ClipOf(previous_) : nullptr;
    float w = 1.0f;
    // The weight of the new state: 0.05 seconds into a 0.2 second fade gives 0.25. A zero duration
    // keeps w at 1, avoiding a division by zero.
    if (fading_ && fadeDuration_ > 0.0f) w = std::min(1.0f, fadeElapsed_ / fadeDuration_);

    // Everything either clip animates; what only one of them animates blends with the rest pose.
    std::vector<Target> targets;
    // Each path and property pair is listed once, so it is written once with both clips blended.
    // Targets view the curves' path strings, so the clips must not change during Apply.
    auto collect = [&targets](const AnimationClip* c) {
        if (!c) return;
        for (const auto& curve : c->curves) {
            const bool seen = std::any_of(targets.begin(), targets.end(), [&](const Target& t) {
                return t.property == curve.property && t.path == curve.path;
            });
            if (!seen) targets.push_back({curve.path, curve.property});
        }
    };
    collect(from);
    collect(clip);

    for (const Target& target : targets) {
        Binding* b = Bind(target.path);
        if (!b) continue;
        Transform& t = b->object->transform();
        switch (target.property) {
            case AnimatedProperty::Position: {
                const glm::vec3 to = SampleVector(clip, current_.time, target.path, target.property, b->restPosition);
                const glm::vec3 back = SampleVector(from, previous_.time, target.path, target.property, b->restPosition);
                t.SetLocalPosition(fading_ ? glm::mix(back, to, w) : to);
                break;
            }
            case AnimatedProperty::Scale: {
                const glm::vec3 to = SampleVector(clip, current_.time, target.path, target.property, b->restScale);
                const glm::vec3 back = SampleVector(from, previous_.time, target.path, target.property, b->restScale);
                t.SetLocalScale(fading_ ? glm::mix(back, to, w) : to);
                break;
            }
            case AnimatedProperty::Rotation: {
                const glm::quat to = SampleRotation(clip, current_.time, target.path, b->restRotation);
                const glm::quat back = SampleRotation(from, previous_.time, target.path, b->restRotation);
                t.SetLocalRotation(fading_ ? glm::slerp(back, to, w) : to);
                break;
            }
        }
    }
    // Cleared only after the loop, so the frame that reaches full weight still visits the old
    // clip's targets and leaves those the new clip lacks exactly at rest.
    if (fading_ && w >= 1.0f) fading_ = false;
}

}  // namespace engine
