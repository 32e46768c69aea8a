#include "engine/audio/AudioSystem.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioClips.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Recorder.h"

namespace engine {

namespace {
AudioSystem*& CurrentSystem() {
    static AudioSystem* current = nullptr;
    return current;
}
constexpr int kMaxChannels = 64;
constexpr int kChannelStep = 8;

// The sound drivers under SDL (ALSA, PulseAudio) write their own complaints
// straight to the process's standard error when there is no sound card, eight
// lines and more before SDL reports the failure we log ourselves. Hold that
// output back while the device is being opened.
class QuietDriverOutput {
public:
    QuietDriverOutput() {
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        const int sink = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && sink >= 0) ::dup2(sink, STDERR_FILENO);
        if (sink >= 0) ::close(sink);
    }
    ~QuietDriverOutput() {
        std::fflush(stderr);
        if (saved_ < 0) return;
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }
    QuietDriverOutput(const QuietDriverOutput&) = delete;
    QuietDriverOutput& operator=(const QuietDriverOutput&) = delete;

private:
    int saved_ = -1;
};

int MixerVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }
}  // namespace

struct AudioSystem::Impl {
    struct Converted {
        std::vector<Uint8> data;
        Mix_Chunk* chunk = nullptr;
    };

    bool open = false;
    // The audio subsystem started but no device opened: it is stopped when
    // the system goes, not at once, since stopping waits on SDL's device
    // watcher (about 0.1 s on a machine without sound) and start-up need not.
    bool initialisedWithoutDevice = false;
    // Makes the game's clips while the first frames are drawn.
    std::thread warm;
    int frequency = 0;
    Uint16 format = 0;
    int outChannels = 0;
    std::vector<uint64_t> owner;  // the serial of the voice on each mixing channel
    uint64_t nextSerial = 1;
    std::unordered_map<uint64_t, std::unique_ptr<Converted>> chunks;  // by clip id

    Mix_Chunk* ChunkFor(const AudioClip& clip) {
        auto it = chunks.find(clip.id());
        if (it != chunks.end()) return it->second->chunk;
        auto c = std::make_unique<Converted>();
        SDL_AudioCVT cvt;
        if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, clip.sampleRate(), format, static_cast<Uint8>(outChannels),
                              frequency) < 0) {
            Log::Warning(std::string("sound \"") + clip.name() + "\" cannot be converted: " + SDL_GetError());
            return nullptr;
        }
        const auto bytes = static_cast<int>(clip.sampleCount() * sizeof(int16_t));
        c->data.resize(static_cast<size_t>(bytes) * static_cast<size_t>(std::max(1, cvt.len_mult)));
        if (bytes > 0) std::memcpy(c->data.data(), clip.samples().data(), static_cast<size_t>(bytes));
        cvt.buf = c->data.data();
        cvt.len = bytes;
        int length = bytes;
        if (cvt.needed) {
            if (SDL_ConvertAudio(&cvt) != 0) {
                Log::Warning(std::string("sound \"") + clip.name() + "\" cannot be converted: " + SDL_GetError());
                return nullptr;
            }
            length = cvt.len_cvt;
        }
        c->data.resize(static_cast<size_t>(length));
        c->chunk = Mix_QuickLoad_RAW(c->data.data(), static_cast<Uint32>(length));
        if (!c->chunk) return nullptr;
        Mix_Chunk* chunk = c->chunk;
        chunks.emplace(clip.id(), std::move(c));
        return chunk;
    }

    int FreeChannel() {
        int ch = Mix_GroupAvailable(-1);
        if (ch >= 0) return ch;
        const int have = static_cast<int>(owner.size());
        if (have < kMaxChannels) {
            const int now = Mix_AllocateChannels(std::min(kMaxChannels, have + kChannelStep));
            owner.resize(static_cast<size_t>(now), 0);
            if (now > have) return have;
        }
        // Every channel is busy: the oldest sound gives way.
        return Mix_GroupOldest(-1);
    }
};

AudioSystem::AudioSystem() : AudioSystem(Options{}) {}

AudioSystem::AudioSystem(const Options& options) : impl_(std::make_unique<Impl>()) {
    if (!CurrentSystem()) CurrentSystem() = this;
    if (options.openDevice) OpenDevice(options);
}

void AudioSystem::OpenDevice(const Options& options) {
    if (impl_->open || impl_->initialisedWithoutDevice) return;
    if (!options.driver.empty()) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, options.driver.c_str(), SDL_HINT_OVERRIDE);
    bool initialised = false;
    bool opened = false;
    {
        QuietDriverOutput quiet;
        initialised = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        opened = initialised && Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) == 0;
    }
    if (!options.driver.empty()) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (!initialised) {
        Log::Info(std::string("no audio (") + SDL_GetError() + "): sounds are silent");
        return;
    }
    if (!opened) {
        Log::Info(std::string("no audio device (") + Mix_GetError() + "): sounds are silent");
        impl_->initialisedWithoutDevice = true;
        return;
    }
    Mix_QuerySpec(&impl_->frequency, &impl_->format, &impl_->outChannels);
    const int channels = Mix_AllocateChannels(std::clamp(options.channels, 1, kMaxChannels));
    impl_->owner.assign(static_cast<size_t>(channels), 0);
    impl_->open = true;
    impl_->warm = std::thread([] {
        for (const std::string& name : AudioClips::Names())
            if (auto clip = AudioClips::Get(name)) clip->samples();
    });
}

AudioSystem::~AudioSystem() {
    if (impl_->warm.joinable()) impl_->warm.join();
    if (impl_->initialisedWithoutDevice) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (impl_->open) {
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
        for (auto& [id, c] : impl_->chunks) Mix_FreeChunk(c->chunk);
        impl_->chunks.clear();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    if (CurrentSystem() == this) CurrentSystem() = nullptr;
}

AudioSystem* AudioSystem::Current() { return CurrentSystem(); }

bool AudioSystem::deviceOpen() const { return impl_->open; }

int AudioSystem::channelCount() const { return static_cast<int>(impl_->owner.size()); }

AudioVoice AudioSystem::PlayOneShot(const std::shared_ptr<const AudioClip>& clip, float volume) {
    if (!clip) return {};
    Recorder::Record("sounds", {{"name", clip->name()}, {"time", Time::time()}});
    AudioSystem* system = Current();
    if (!system || volume <= 0.0f) return {};
    return system->Start(*clip, volume, false);
}

AudioVoice AudioSystem::Start(const AudioClip& clip, float volume, bool loop) {
    if (!impl_->open || clip.sampleCount() == 0) return {};
    Mix_Chunk* chunk = impl_->ChunkFor(clip);
    if (!chunk) return {};
    const int ch = impl_->FreeChannel();
    if (ch < 0) return {};
    Mix_Volume(ch, MixerVolume(volume));
    if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) < 0) return {};
    const uint64_t serial = impl_->nextSerial++;
    impl_->owner[static_cast<size_t>(ch)] = serial;
    return {ch, serial};
}

void AudioSystem::Stop(AudioVoice voice) {
    if (!IsSounding(voice)) return;
    Mix_HaltChannel(voice.channel);
    impl_->owner[static_cast<size_t>(voice.channel)] = 0;
}

void AudioSystem::SetVolume(AudioVoice voice, float volume) {
    if (IsSounding(voice)) Mix_Volume(voice.channel, MixerVolume(volume));
}

bool AudioSystem::IsSounding(AudioVoice voice) const {
    if (!impl_->open || !voice || voice.channel >= static_cast<int>(impl_->owner.size())) return false;
    return impl_->owner[static_cast<size_t>(voice.channel)] == voice.serial && Mix_Playing(voice.channel) != 0;
}

int AudioSystem::soundingChannels() const { return impl_->open ? Mix_Playing(-1) : 0; }

}  // namespace engine
