/*
 * Starts the AudioSource found on a given object, ignoring a null object.
 */
#include "presentation/AudioPlayer.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"

void AudioPlayer::Play(engine::GameObject* audioObject) {
    if (!audioObject) return;
    if (auto* source = audioObject->GetComponent<engine::AudioSource>()) source->Play();
}
