#pragma once
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Signal.h"
#include "framework/SingletonInstance.h"
#include "presentation/Effects.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

// Plays the game's sounds by name, as one-shots on the manager's own source.
class SoundManager : public SingletonInstance<SoundManager> {
public:
    struct Config {
        Sounds sound = Sounds::WinSound;
        std::string audioClip;  // a clip made by the audio layer, by name
        template <class F>
        static void Reflect(F& f) {
            f("sound", &Config::sound);
            f("audioClip", &Config::audioClip);
        }
    };

    bool m_DisableSound = false;
    std::vector<Config> audioConfiguration;

    engine::AudioSource* Source() const;
    void SetSource(engine::AudioSource* source);
    void PlayAudio(Sounds _AudioName, bool _Loop);
    // The sound and music switches as the game holds them, or as stored when
    // no game manager is there yet (the level map reached from the splash).
    static bool SoundSwitchOn();
    static bool MusicSwitchOn();

    template <class F>
    static void Reflect(F& f) {
        f("m_DisableSound", &SoundManager::m_DisableSound);
        f("audioConfiguration", &SoundManager::audioConfiguration);
    }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Ref<engine::AudioSource> source_;
    std::map<Sounds, std::shared_ptr<const engine::AudioClip>> m_Sounds;
    engine::Subscription buttonClicks_;  // every interface button sounds its press
};
