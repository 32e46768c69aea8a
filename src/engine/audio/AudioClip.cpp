/*
 * Builds clips from ready samples or from a function run on first read, and converts clip
 * references to and from JSON. Saving writes the name only if the registry returns that very clip,
 * else what KeepAsset returns. Loading asks the context for a kept asset first, then the registry.
 */
#include "engine/audio/AudioClip.h"

#include <atomic>

#include "engine/audio/AudioClips.h"
#include "engine/core/Serial.h"

namespace engine {

namespace {
uint64_t NextClipId() {
    // Atomic, since the audio system's warming thread constructs clips too.
    static std::atomic<uint64_t> next{1};
    return next++;
}
}  // namespace

AudioClip::AudioClip(std::string name, std::vector<int16_t> samples, int sampleRate)
    : name_(std::move(name)),
      samples_(std::make_shared<const std::vector<int16_t>>(std::move(samples))),
      sampleRate_(sampleRate > 0 ? sampleRate : kDefaultSampleRate),
      id_(NextClipId()) {}

AudioClip::AudioClip(std::string name, std::function<std::vector<int16_t>()> make, int sampleRate)
    : name_(std::move(name)), make_(std::move(make)), sampleRate_(sampleRate > 0 ? sampleRate : kDefaultSampleRate),
      id_(NextClipId()) {}

// Runs a pending make function through sampleCount(); 22050 samples at 44100 Hz give 0.5 s.
float AudioClip::length() const { return static_cast<float>(sampleCount()) / static_cast<float>(sampleRate_); }

void Read(const Json& j, std::shared_ptr<const AudioClip>& out, LoadContext& c) {
    if (j.is_null()) {
        out = nullptr;
        return;
    }
    if (!j.is_string()) c.Fail("expected the name of a sound clip");
    if (auto kept = c.KeptAsset(j.get_ref<const std::string&>())) {
        out = std::static_pointer_cast<const AudioClip>(kept);
        return;
    }
    out = AudioClips::Get(j.get<std::string>());
    if (!out) c.Fail("unknown sound clip \"" + j.get<std::string>() + "\"");
}

Json Write(const std::shared_ptr<const AudioClip>& v, SaveContext& c) {
    if (!v) return Json(nullptr);
    // Compares pointers, not names, so a clip made elsewhere under a game clip's name isn't saved
    // as that one.
    if (AudioClips::Get(v->name()) == v) return Json(v->name());
    return Json(c.KeepAsset(v));
}

}  // namespace engine
