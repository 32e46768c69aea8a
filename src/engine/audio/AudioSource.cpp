/*
 * Plays a main clip through the current audio system but judges by game time whether it is still
 * playing, so that state advances the same way with no device open.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Time.h"

namespace engine {

void AudioSource::PlayOneShot(const std::shared_ptr<const AudioClip>& oneShot, float volumeScale) {
    // The returned voice is dropped, so a later Stop, volume or mute change doesn't reach a
    // one-shot.
    AudioSystem::PlayOneShot(oneShot, EffectiveVolume() * volumeScale);
}

void AudioSource::Play() {
    Stop();
    if (!clip) return;
    // Kept apart from clip and loop, so reassigning those fields mid-play doesn't alter what
    // isPlaying() measures.
    playing_ = clip;
    playingLoop_ = loop;
    startedAt_ = Time::time();
    appliedVolume_ = EffectiveVolume();
    if (AudioSystem* system = AudioSystem::Current()) voice_ = system->Start(*clip, appliedVolume_, loop);
}

void AudioSource::Stop() {
    if (AudioSystem* system = AudioSystem::Current()) system->Stop(voice_);
    voice_ = {};
    playing_ = nullptr;
}

bool AudioSource::isPlaying() const {
    if (!playing_) return false;
    return playingLoop_ || Time::time() - startedAt_ < static_cast<double>(playing_->length());
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Update() {
    // Forgets the voice without stopping it, so a tail still sounding on the device plays out.
    if (playing_ && !isPlaying()) {
        voice_ = {};
        playing_ = nullptr;
        return;
    }
    if (voice_ && EffectiveVolume() != appliedVolume_) {
        appliedVolume_ = EffectiveVolume();
        if (AudioSystem* system = AudioSystem::Current()) system->SetVolume(voice_, appliedVolume_);
    }
}

}  // namespace engine
