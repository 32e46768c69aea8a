#include "engine/audio/AudioSystem.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Recorder.h"

namespace engine {

namespace {
AudioSystem*& CurrentSystem() {
    static AudioSystem* current = nullptr;
    return current;
}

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

// The device's format: what the mixer writes, whatever the sound card takes
// (SDL converts where they differ).
constexpr int kDeviceRate = 44100;
constexpr int kDeviceChannels = 2;
constexpr int kDeviceFrames = 1024;  // sample frames a callback fills
}  // namespace

struct AudioSystem::Impl {
    bool open = false;
    // The audio subsystem started but no device opened: it is stopped when
    // the system goes, not at once, since stopping waits on SDL's device
    // watcher (about 0.1 s on a machine without sound) and start-up need not.
    bool initialisedWithoutDevice = false;
    SDL_AudioDeviceID device = 0;
    // Makes the game's clips while the first frames are drawn.
    std::thread warm;
    // Filled on SDL's audio thread; changed here under the device's lock.
    std::unique_ptr<AudioMixer> mixer;

    static void Callback(void* self, Uint8* stream, int bytes) {
        static_cast<Impl*>(self)->mixer->Mix(reinterpret_cast<float*>(stream),
                                             static_cast<size_t>(bytes) / (sizeof(float) * kDeviceChannels));
    }
};

namespace {
// Holds the device's lock for a scope: the audio thread mixes between such scopes.
class DeviceLock {
public:
    explicit DeviceLock(SDL_AudioDeviceID device) : device_(device) {
        if (device_) SDL_LockAudioDevice(device_);
    }
    ~DeviceLock() {
        if (device_) SDL_UnlockAudioDevice(device_);
    }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

private:
    SDL_AudioDeviceID device_;
};
}  // namespace

AudioSystem::AudioSystem() : AudioSystem(Options{}) {}

AudioSystem::AudioSystem(const Options& options) : impl_(std::make_unique<Impl>()) {
    if (!CurrentSystem()) CurrentSystem() = this;
    if (options.openDevice) OpenDevice(options);
}

void AudioSystem::OpenDevice(const Options& options) {
    if (impl_->open || impl_->initialisedWithoutDevice) return;
    if (!options.driver.empty()) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, options.driver.c_str(), SDL_HINT_OVERRIDE);
    bool initialised = false;
    {
        QuietDriverOutput quiet;
        initialised = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        if (initialised) {
            SDL_AudioSpec want{};
            want.freq = kDeviceRate;
            want.format = AUDIO_F32SYS;
            want.channels = kDeviceChannels;
            want.samples = kDeviceFrames;
            want.callback = &Impl::Callback;
            want.userdata = impl_.get();
            impl_->mixer = std::make_unique<AudioMixer>(options.channels, kDeviceRate);
            SDL_AudioSpec have{};
            impl_->device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        }
    }
    if (!options.driver.empty()) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (!initialised) {
        Log::Info(std::string("no audio (") + SDL_GetError() + "): sounds are silent");
        return;
    }
    if (!impl_->device) {
        impl_->mixer.reset();
        Log::Info(std::string("no audio device (") + SDL_GetError() + "): sounds are silent");
        impl_->initialisedWithoutDevice = true;
        return;
    }
    impl_->open = true;
    SDL_PauseAudioDevice(impl_->device, 0);
    impl_->warm = std::thread([] {
        for (const std::string& name : AudioClips::Names())
            if (auto clip = AudioClips::Get(name)) clip->samples();
    });
}

AudioSystem::~AudioSystem() {
    if (impl_->warm.joinable()) impl_->warm.join();
    if (impl_->initialisedWithoutDevice) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (impl_->open) {
        SDL_CloseAudioDevice(impl_->device);
        impl_->device = 0;
        impl_->mixer.reset();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    if (CurrentSystem() == this) CurrentSystem() = nullptr;
}

AudioSystem* AudioSystem::Current() { return CurrentSystem(); }

bool AudioSystem::deviceOpen() const { return impl_->open; }

int AudioSystem::channelCount() const {
    if (!impl_->open) return 0;
    DeviceLock lock(impl_->device);
    return impl_->mixer->channelCount();
}

AudioVoice AudioSystem::PlayOneShot(const std::shared_ptr<const AudioClip>& clip, float volume) {
    if (!clip) return {};
    Recorder::Record("sounds", {{"name", clip->name()}, {"time", Time::time()}});
    AudioSystem* system = Current();
    if (!system || volume <= 0.0f) return {};
    return system->Start(*clip, volume, false);
}

AudioVoice AudioSystem::Start(const AudioClip& clip, float volume, bool loop) {
    if (!impl_->open || clip.sampleCount() == 0) return {};
    std::shared_ptr<const std::vector<int16_t>> released;  // let go of after the lock
    DeviceLock lock(impl_->device);
    return impl_->mixer->Start(clip, volume, loop, &released);
}

void AudioSystem::Stop(AudioVoice voice) {
    if (!impl_->open) return;
    std::shared_ptr<const std::vector<int16_t>> released;
    DeviceLock lock(impl_->device);
    impl_->mixer->Stop(voice, &released);
}

void AudioSystem::SetVolume(AudioVoice voice, float volume) {
    if (!impl_->open) return;
    DeviceLock lock(impl_->device);
    impl_->mixer->SetVolume(voice, volume);
}

bool AudioSystem::IsSounding(AudioVoice voice) const {
    if (!impl_->open) return false;
    DeviceLock lock(impl_->device);
    return impl_->mixer->IsSounding(voice);
}

int AudioSystem::soundingChannels() const {
    if (!impl_->open) return 0;
    DeviceLock lock(impl_->device);
    return impl_->mixer->soundingChannels();
}

}  // namespace engine
