#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace engine {

// The built-in character clips, made in code and shared for the run. They are
// additive and written for the characters' rig: the animator sits on the torso,
// with children "ArmLeft", "ArmRight" and "Head" (curves for a child a rig lacks are skipped).
//   Idle   breathing bob, loops (2.4 s)
//   Dance  sway, arms up and down in turn, two hops a second, loops (1 s)
//   Die    topples 90 degrees sideways about z and stays down (1 s, clamps)
//   Shrug  shoulders and arms up, head tilted, and back (1 s, clamps)
class AnimationClips {
public:
    // The built-in clip of that name, or null.
    static std::shared_ptr<const AnimationClip> Get(std::string_view name);
    static const std::vector<std::string>& Names();
};

}  // namespace engine
