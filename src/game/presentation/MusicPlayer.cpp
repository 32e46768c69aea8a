#include "presentation/MusicPlayer.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "presentation/SoundManager.h"

void MusicPlayer::Update() {
    // The music of a sound manager that arrived with a reloaded scene (and is
    // on its way out) never starts: the surviving one plays on.
    if (engine::Transform* parent = transform().parent())
        if (auto* owner = parent->gameObject().GetComponent<SoundManager>();
            owner && owner != SoundManager::RecordedInstance())
            return;
    if (gameObject().IsDestroyed()) return;
    auto* source = gameObject().GetComponent<engine::AudioSource>();
    if (!source || !source->clip) return;
    const bool wanted = SoundManager::SoundSwitchOn() && SoundManager::MusicSwitchOn();
    if (wanted && !source->isPlaying()) {
        source->loop = true;
        source->Play();
    } else if (!wanted && source->isPlaying()) {
        source->Stop();
    }
}

void MusicPlayer::OnDisable() {
    if (auto* source = gameObject().GetComponent<engine::AudioSource>()) source->Stop();
}

bool MusicPlayer::IsPlaying() const {
    const auto* source = gameObject().GetComponent<engine::AudioSource>();
    return source && source->isPlaying();
}
