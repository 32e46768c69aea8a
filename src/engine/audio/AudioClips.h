#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

// The game's sounds, synthesised in code the first time each is asked for and
// shared for the rest of the run: "Slice", "PencilScratch", "WinJingle",
// "Pop", "RopeSnap", "Thud", "Knock", "Squash".
class AudioClips {
public:
    // The shared clip of that name; null for a name the game has no sound for.
    static std::shared_ptr<const AudioClip> Get(std::string_view name);
    static const std::vector<std::string>& Names();
};

}  // namespace engine
