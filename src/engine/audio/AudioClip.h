#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/SerialFwd.h"

namespace engine {

// A sound held in memory as mono 16-bit PCM. The game's clips are made in
// code (see AudioClips); nothing is read from files.
class AudioClip {
public:
    static constexpr int kDefaultSampleRate = 44100;

    AudioClip(std::string name, std::vector<int16_t> samples, int sampleRate = kDefaultSampleRate);
    // A clip whose samples are made by `make` the first time they are read,
    // on whichever thread reads them first.
    AudioClip(std::string name, std::function<std::vector<int16_t>()> make, int sampleRate = kDefaultSampleRate);

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    const std::vector<int16_t>& samples() const {
        Make();
        return *samples_;
    }
    // The same samples, held for as long as the holder needs them (a voice
    // of the audio device plays from them, whatever becomes of the clip).
    std::shared_ptr<const std::vector<int16_t>> sharedSamples() const {
        Make();
        return samples_;
    }
    size_t sampleCount() const { return samples().size(); }
    // Seconds.
    float length() const;
    // Unique for the run: audio back-ends key their converted copies by it.
    uint64_t id() const { return id_; }

private:
    void Make() const {
        if (make_) std::call_once(made_, [this] { samples_ = std::make_shared<const std::vector<int16_t>>(make_()); });
    }

    std::string name_;
    std::function<std::vector<int16_t>()> make_;
    mutable std::once_flag made_;
    mutable std::shared_ptr<const std::vector<int16_t>> samples_;
    int sampleRate_;
    uint64_t id_;
};

// A clip field in data names one of the game's clips ("clip": "Pop"); an
// unknown name is a data error.
void Read(const Json& j, std::shared_ptr<const AudioClip>& out, LoadContext& c);
// The clip's name when it is the game's clip of that name; a clip made
// elsewhere is kept by the context.
Json Write(const std::shared_ptr<const AudioClip>& v, SaveContext& c);

}  // namespace engine
