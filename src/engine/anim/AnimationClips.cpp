/*
 * Builds the built-in clips from keyframe tables in code, each on its first request, and keeps
 * them in a static map. Get looks there first, then runs the matching function from Recipes and
 * stores the result, so later calls share one clip. A new clip needs a function that starts from
 * Base and an entry in Recipes; Get and Names both read that table.
 */
#include "engine/anim/AnimationClips.h"

#include <functional>
#include <map>

namespace engine {

namespace {
using P = AnimatedProperty;
constexpr auto kSmooth = CurveInterpolation::Smooth;

glm::vec3 Z(float degrees) { return {0.0f, 0.0f, degrees}; }
glm::vec3 Y(float offset) { return {0.0f, offset, 0.0f}; }

// Because these clips are additive, a key of 0 (or 1 for scale) means the rest pose, not the
// parent's origin.
AnimationClip Base(std::string name, WrapMode wrap, float length) {
    AnimationClip c;
    c.name = std::move(name);
    c.wrap = wrap;
    c.additive = true;
    c.length = length;
    return c;
}

// First and last keys match on each curve, so the wrap at 2.4 seconds shows no jump. The head
// peaks at 1.3, slightly after the body at 1.2.
AnimationClip Idle() {
    AnimationClip c = Base("Idle", WrapMode::Loop, 2.4f);
    c.Add("", P::Position, kSmooth, {{0.0f, Y(0.0f)}, {1.2f, Y(0.03f)}, {2.4f, Y(0.0f)}});
    c.Add("", P::Scale, kSmooth, {{0.0f, glm::vec3(1.0f)}, {1.2f, {1.01f, 1.015f, 1.0f}}, {2.4f, glm::vec3(1.0f)}});
    c.Add("Head", P::Position, kSmooth, {{0.0f, Y(0.0f)}, {1.3f, Y(0.015f)}, {2.4f, Y(0.0f)}});
    c.Add("ArmLeft", P::Rotation, kSmooth, {{0.0f, Z(0.0f)}, {1.2f, Z(2.0f)}, {2.4f, Z(0.0f)}});
    c.Add("ArmRight", P::Rotation, kSmooth, {{0.0f, Z(0.0f)}, {1.2f, Z(-2.0f)}, {2.4f, Z(0.0f)}});
    return c;
}

AnimationClip Dance() {
    AnimationClip c = Base("Dance", WrapMode::Loop, 1.0f);
    c.Add("", P::Rotation, kSmooth, {{0.0f, Z(0.0f)}, {0.25f, Z(8.0f)}, {0.5f, Z(0.0f)}, {0.75f, Z(-8.0f)}, {1.0f, Z(0.0f)}});
    c.Add("", P::Position, kSmooth, {{0.0f, Y(0.0f)}, {0.25f, Y(0.12f)}, {0.5f, Y(0.0f)}, {0.75f, Y(0.12f)}, {1.0f, Y(0.0f)}});
    // Equal keys at 0.5 and 1.0 hold this arm at rest while the right one swings; the right arm
    // does the reverse in the first half.
    c.Add("ArmLeft", P::Rotation, kSmooth, {{0.0f, Z(0.0f)}, {0.25f, Z(150.0f)}, {0.5f, Z(0.0f)}, {1.0f, Z(0.0f)}});
    c.Add("ArmRight", P::Rotation, kSmooth, {{0.0f, Z(0.0f)}, {0.5f, Z(0.0f)}, {0.75f, Z(-150.0f)}, {1.0f, Z(0.0f)}});
    c.Add("Head", P::Rotation, kSmooth, {{0.0f, Z(0.0f)}, {0.25f, Z(-6.0f)}, {0.5f, Z(0.0f)}, {0.75f, Z(6.0f)}, {1.0f, Z(0.0f)}});
    return c;
}

AnimationClip Die() {
    AnimationClip c = Base("Die", WrapMode::Clamp, 1.0f);
    // Leans back, falls over, bounces once on landing.
    c.Add("", P::Rotation, kSmooth,
          {{0.0f, Z(0.0f)}, {0.15f, Z(-8.0f)}, {0.7f, Z(90.0f)}, {0.82f, Z(84.0f)}, {1.0f, Z(90.0f)}});
    // The drop reaches its end at 0.7, together with the 90 degree turn. The final keys are away
    // from rest, and clamping holds them, so the body stays down.
    c.Add("", P::Position, kSmooth, {{0.0f, Y(0.0f)}, {0.15f, Y(0.0f)}, {0.7f, {0.2f, -0.45f, 0.0f}}, {1.0f, {0.2f, -0.45f, 0.0f}}});
    c.Add("ArmLeft", P::Rotation, kSmooth, {{0.0f, Z(0.0f)}, {0.7f, Z(40.0f)}, {1.0f, Z(30.0f)}});
    c.Add("ArmRight", P::Rotation, kSmooth, {{0.0f, Z(0.0f)}, {0.7f, Z(-60.0f)}, {1.0f, Z(-50.0f)}});
    c.Add("Head", P::Rotation, kSmooth, {{0.0f, Z(0.0f)}, {0.7f, Z(15.0f)}, {1.0f, Z(10.0f)}});
    return c;
}

// The equal keys at 0.3 and 0.7 hold the raised pose. The last keys are back at rest, so the
// clamped end leaves no offset.
AnimationClip Shrug() {
    AnimationClip c = Base("Shrug", WrapMode::Clamp, 1.0f);
    c.Add("", P::Position, kSmooth, {{0.0f, Y(0.0f)}, {0.3f, Y(0.05f)}, {0.7f, Y(0.05f)}, {1.0f, Y(0.0f)}});
    c.Add("ArmLeft", P::Rotation, kSmooth, {{0.0f, Z(0.0f)}, {0.3f, Z(35.0f)}, {0.7f, Z(35.0f)}, {1.0f, Z(0.0f)}});
    c.Add("ArmRight", P::Rotation, kSmooth, {{0.0f, Z(0.0f)}, {0.3f, Z(-35.0f)}, {0.7f, Z(-35.0f)}, {1.0f, Z(0.0f)}});
    c.Add("Head", P::Rotation, kSmooth, {{0.0f, Z(0.0f)}, {0.3f, Z(12.0f)}, {0.7f, Z(12.0f)}, {1.0f, Z(0.0f)}});
    return c;
}

using Recipe = AnimationClip (*)();
// The transparent comparator lets Get search with a string_view without building a string.
const std::map<std::string, Recipe, std::less<>>& Recipes() {
    static const std::map<std::string, Recipe, std::less<>> recipes{
        {"Idle", &Idle}, {"Dance", &Dance}, {"Die", &Die}, {"Shrug", &Shrug}};
    return recipes;
}
}  // namespace

std::shared_ptr<const AnimationClip> AnimationClips::Get(std::string_view name) {
    static std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> made;
    if (auto it = made.find(name); it != made.end()) return it->second;
    auto recipe = Recipes().find(name);
    if (recipe == Recipes().end()) return nullptr;
    auto clip = std::make_shared<const AnimationClip>(recipe->second());
    // Entries are not removed, so a raw pointer to a clip stays valid for the run;
    // Animator::FindClip depends on that.
    made.emplace(std::string(name), clip);
    return clip;
}

const std::vector<std::string>& AnimationClips::Names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        // Map order makes the list alphabetical: Dance, Die, Idle, Shrug.
        for (const auto& [name, recipe] : Recipes()) out.push_back(name);
        return out;
    }();
    return names;
}

}  // namespace engine
