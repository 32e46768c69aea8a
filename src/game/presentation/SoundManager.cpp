/*
 * Plays named sounds through one audio source and holds the rules for when they are heard. Awake
 * resolves clip names into a table once, so playing is only a lookup. While enabled, the manager
 * also listens to interface button presses and plays them through the same path, subject to the
 * same switches.
 */
#include "presentation/SoundManager.h"

#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/SettingsStore.h"
#include "engine/gui/UiButton.h"
#include "levels/GameController.h"

void SoundManager::Awake() {
    SingletonInstance<SoundManager>::Awake();
    m_Sounds.clear();
    for (const auto& row : audioConfiguration) {
        if (m_Sounds.count(row.sound)) {
            engine::Log::Error("SoundManager: " + std::string(engine::EnumName(row.sound)) +
                               " stands in two rows; the rows from there on are not registered");
            // Rows before the repeated one stay usable, and the first row for a sound is the one
            // that counts.
            break;
        }
        // An empty or unknown clip is kept as nothing: that sound stays silent.
        m_Sounds[row.sound] = row.audioClip.empty() ? nullptr : engine::AudioClips::Get(row.audioClip);
    }
    source_ = gameObject().GetComponent<engine::AudioSource>();
}

void SoundManager::OnEnable() {
    // Only the recorded instance listens, so a second manager does not double the click; an
    // existing subscription is kept rather than added again.
    if (!IsRecordedInstance() || buttonClicks_) return;
    buttonClicks_ = engine::UiButton::AddAnyClickListener([this](engine::UiButton&) {
        // Only a table that names a press sound plays one.
        if (m_Sounds.count(Sounds::ButtonSound)) PlayAudio(Sounds::ButtonSound, false);
    });
}

// The listener captures this, so the subscription must not outlast the enabled state.
void SoundManager::OnDisable() { buttonClicks_.Reset(); }

bool SoundManager::SoundSwitchOn() {
    if (GameController* gc = GameController::RecordedInstance()) return gc->canPlaySound;
    // A player with nothing stored gets the default 1, so sound starts switched on; any stored
    // value other than 1 means off.
    return engine::SettingsStore::Get().GetInt(Velmo::Settings::Constants::KEY_CAN_PLAY_SOUND, 1) == 1;
}

bool SoundManager::MusicSwitchOn() {
    if (GameController* gc = GameController::RecordedInstance()) return gc->canPlayMusic;
    return engine::SettingsStore::Get().GetInt(Velmo::Settings::Constants::KEY_CAN_PLAY_MUSIC, 1) == 1;
}

engine::AudioSource* SoundManager::Source() const { return source_.get(); }
void SoundManager::SetSource(engine::AudioSource* source) { source_ = source; }

void SoundManager::PlayAudio(Sounds _AudioName, bool _Loop) {
    // Checked before the lookup, so a missing row is not logged while sound is off.
    if (!SoundSwitchOn()) return;
    auto it = m_Sounds.find(_AudioName);
    if (it == m_Sounds.end()) {
        engine::Log::Error("SoundManager: no row for " + std::string(engine::EnumName(_AudioName)));
        return;
    }
    if (!it->second || m_DisableSound) return;
    engine::AudioSource* source = source_.get();
    if (!source) return;
    source->PlayOneShot(it->second);
    source->loop = _Loop;
}
