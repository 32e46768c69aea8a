#pragma once
#include <algorithm>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>

#include "engine/core/Signal.h"
#include "engine/core/SettingsStore.h"
#include "engine/core/Time.h"
#include "engine/services/Haptics.h"
#include "engine/services/ServiceLog.h"
#include "framework/Constants.h"
#include "framework/GameManagerHooks.h"
#include "framework/HapticKind.h"
#include "framework/MissingObjectError.h"
#include "framework/SingletonInstance.h"

namespace Velmo::Tech {

// The game-manager base: the player's progress and switches in the settings
// store, the sequence every scene load runs, and the one way to play haptics.
template <class T>
class VelmoGameManager : public SingletonInstance<T> {
public:
    using OnCoinUpdateDelegate = std::function<void(int coin)>;

    int overideLevelIndex = -1;
    int loopLevelsFrom = 2;
    bool canPlaySound = true;
    bool canPlayHaptik = true;
    bool canPlayMusic = true;
    bool reduceMotion = false;
    bool anonymousStats = true;

    int CurrentLevelNumber() const { return m_CurrentLevelNumber; }
    void SetCurrentLevelNumber(int value) {
        m_CurrentLevelNumber = value;
        Store().SetInt(Settings::Constants::KEY_CURRENT_LEVEL_NULBER, value);
        Store().Save();
    }
    bool CanPlaySound() const { return canPlaySound; }
    void SetCanPlaySound(bool value) {
        Store().SetInt(Settings::Constants::KEY_CAN_PLAY_SOUND, value ? 1 : 0);
        Store().Save();
        canPlaySound = value;
    }
    bool CanPlayHaptik() const { return canPlayHaptik; }
    void SetCanPlayHaptik(bool value) {
        Store().SetInt(Settings::Constants::KEY_CAN_PLAY_HAPTIC, value ? 1 : 0);
        Store().Save();
        canPlayHaptik = value;
    }
    // The background music; the sound switch silences it too.
    bool CanPlayMusic() const { return canPlayMusic; }
    void SetCanPlayMusic(bool value) {
        Store().SetInt(Settings::Constants::KEY_CAN_PLAY_MUSIC, value ? 1 : 0);
        Store().Save();
        canPlayMusic = value;
    }
    // On: the camera does not shake.
    bool ReduceMotion() const { return reduceMotion; }
    void SetReduceMotion(bool value) {
        Store().SetInt(Settings::Constants::KEY_REDUCE_MOTION, value ? 1 : 0);
        Store().Save();
        reduceMotion = value;
    }
    // Off: the stats services write and keep nothing.
    bool AnonymousStats() const { return anonymousStats; }
    void SetAnonymousStats(bool value) {
        Store().SetInt(Settings::Constants::KEY_ANONYMOUS_STATS, value ? 1 : 0);
        Store().Save();
        anonymousStats = value;
        engine::ServiceLog::SetEnabled(value);
    }
    int CurrentLevelAttempts() const { return m_CurrentLevelAttempts; }
    int CurrentLevelAttemptsTime() const { return m_CurrentLevelAttemptTime; }
    int CoinCount() const { return m_CointCount; }
    void SetCoinCount(int value) {
        m_CointCount = value;
        OnCoinUpdate.Emit(value);
    }
    // Coins change with progress (stars won, hints bought) and are saved at once.
    void StoreCoinCount(int value) {
        SetCoinCount(value);
        Store().SetInt(Settings::Constants::KEY_COIN_COUNT, value);
        Store().Save();
    }
    // The level being played again from the level map (its place in the
    // catalogue), 0 when play is at the level counter.
    int ReplayLevel() const { return m_ReplayLevel; }
    // The number the attempt is counted under: the replayed level, or the counter.
    int PlayedLevelNumber() const { return m_ReplayLevel > 0 ? m_ReplayLevel : m_CurrentLevelNumber; }
    // Told of every new coin count while the subscription lives.
    engine::Subscription AddCoinListener(OnCoinUpdateDelegate fn) { return OnCoinUpdate.Connect(std::move(fn)); }

    // The level counter as held right now (before this load re-reads it).
    int RawCurrentLevelNumber() const { return m_CurrentLevelNumber; }
    float LevelStartTime() const { return m_LevelStartTime; }

    void LevelStart() {
        m_LevelStartTime = static_cast<float>(engine::Time::time());
        if (auto report = GameManagerHooks::Get().levelStart) report(PlayedLevelNumber(), "Level");
    }

    void LevelRetriedWithoutCompletion() {
        AddAttemptAndTime();
        Store().Save();
    }

    void LevelRetriedAfterCompletion() {
        Store().SetInt(AttemptsKey(), 1);
        Store().SetInt(AttemptTimeKey(), 0);
        Store().Save();
    }

    void LevelComplete(bool success) {
        AddAttemptAndTime();
        const int n = PlayedLevelNumber();
        if (success && m_ReplayLevel > 0) {
            // A level played again from the map: the counter (the furthest
            // level reached) stays; play goes on with the level after it.
            if (auto report = GameManagerHooks::Get().levelSuccess) report(n, "Level");
            SetReplayLevel(ReplayLevelAfter(m_ReplayLevel));
        } else if (success) {
            if (auto report = GameManagerHooks::Get().levelSuccess) report(n, "Level");
            // Saturates: a counter at the last number stays there.
            SetCurrentLevelNumber(n < Settings::Constants::MAX_LEVEL_NUMBER ? n + 1 : n);
        } else {
            if (auto report = GameManagerHooks::Get().levelFail) report(n, "Level");
        }
        Store().SetInt(Settings::Constants::KEY_COIN_COUNT, m_CointCount);
        Store().Save();
    }

    // The wrap of the level counter onto a catalogue of maxLevelNumber levels.
    // Throws std::invalid_argument unless 1 <= levelToLoopAfterMax <= maxLevelNumber.
    static int GetResolvedLevelNumber(int currentLevelNumber, int maxLevelNumber, int levelToLoopAfterMax) {
        if (currentLevelNumber <= maxLevelNumber) return currentLevelNumber;
        if (levelToLoopAfterMax < 1 || levelToLoopAfterMax > maxLevelNumber)
            throw std::invalid_argument("loopLevelsFrom is " + std::to_string(levelToLoopAfterMax) +
                                        " but must lie in 1.." + std::to_string(maxLevelNumber) +
                                        " (the size of the level catalogue)");
        const int period = maxLevelNumber - levelToLoopAfterMax + 1;
        return levelToLoopAfterMax + (currentLevelNumber - maxLevelNumber - 1) % period;
    }

    void PlayHaptic(HapticKind type) {
        auto& device = engine::Haptics::Device();
        if (!canPlayHaptik || !device.Supported()) return;
        device.Play(ToPreset(type));
    }

    void PlayTansientHaptic(float intensity, float sharpness) {
        auto& device = engine::Haptics::Device();
        if (!canPlayHaptik || !device.Supported()) return;
        device.PlayTransient(intensity, sharpness);
    }

    template <class F>
    static void Reflect(F& f) {
        f("overideLevelIndex", &VelmoGameManager::overideLevelIndex);
        f("loopLevelsFrom", &VelmoGameManager::loopLevelsFrom);
    }

protected:
    void Awake() override {
        SingletonInstance<T>::Awake();
        using Settings::Constants;
        if (const int stored = Store().GetInt(Constants::KEY_CURRENT_LEVEL_NULBER, 1);
            stored < 1 || stored > Constants::MAX_LEVEL_NUMBER)
            Store().SetAside("the stored level " + std::to_string(stored) + " is outside 1.." +
                             std::to_string(Constants::MAX_LEVEL_NUMBER));
        canPlayHaptik = Store().GetInt(Settings::Constants::KEY_CAN_PLAY_HAPTIC, 1) == 1;
        canPlaySound = Store().GetInt(Settings::Constants::KEY_CAN_PLAY_SOUND, 1) == 1;
        canPlayMusic = Store().GetInt(Settings::Constants::KEY_CAN_PLAY_MUSIC, 1) == 1;
        reduceMotion = Store().GetInt(Settings::Constants::KEY_REDUCE_MOTION, 0) == 1;
        anonymousStats = Store().GetInt(Settings::Constants::KEY_ANONYMOUS_STATS, 1) == 1;
        engine::ServiceLog::SetEnabled(anonymousStats);
        m_CointCount = std::max(0, Store().GetInt(Settings::Constants::KEY_COIN_COUNT, 0));
    }

    void OnEnable() override {
        // Only the recorded manager runs the scene-load sequence: a duplicate
        // that is on its way out must not build the level a second time.
        if (!this->IsRecordedInstance() || sceneLoaded_) return;
        sceneLoaded_ = this->runtime().AddSceneLoadedListener([this](int index) {
            if (HoldsLevels(index)) OnSceneLoaded();
        });
    }

    void OnDisable() override { sceneLoaded_.Reset(); }

    void Start() override { engine::Time::SetTargetFrameRate(engine::Screen::refreshRate()); }

    virtual void HandleSceneLoad() = 0;
    // Whether the scene at this build index is one the levels are played in
    // (a menu scene, such as the level map, runs no scene-load sequence).
    virtual bool HoldsLevels(int buildIndex) const {
        (void)buildIndex;
        return true;
    }
    // The level chosen on the map that this load plays again (0: none), read
    // before the per-level keys, which are counted under it.
    virtual int ChosenReplayLevel() { return 0; }
    // The level a won replay of `level` goes on with; 0: back to the counter.
    virtual int ReplayLevelAfter(int level) const {
        (void)level;
        return 0;
    }
    // Stores the replayed level (0: none) and starts its attempts afresh.
    void SetReplayLevel(int level) {
        m_ReplayLevel = level;
        Store().SetInt(Settings::Constants::KEY_REPLAY_LEVEL, level);
        if (level > 0) {
            Store().SetInt(Settings::Constants::KEY_CURRENT_LEVEL_ATTEMPTS + std::to_string(level), 1);
            Store().SetInt(Settings::Constants::KEY_CURRENT_LEVEL_ATTEMPT_TIME + std::to_string(level), 0);
        }
        Store().Save();
    }

    void OnSceneLoaded() {
        using Settings::Constants;
        if (auto paletteStep = GameManagerHooks::Get().sceneLoadStart) paletteStep();
        m_CurrentLevelNumber = Store().GetInt(Constants::KEY_CURRENT_LEVEL_NULBER, 1);
        m_ReplayLevel = overideLevelIndex != -1 ? 0 : ChosenReplayLevel();
        m_CurrentLevelAttempts = Store().GetInt(AttemptsKey(), 1);
        m_CurrentLevelAttemptTime = Store().GetInt(AttemptTimeKey(), 0);
        LevelStart();
        HandleSceneLoad();
    }

    int m_CurrentLevelNumber = 0;
    int m_CointCount = 0;
    int m_CurrentLevelAttempts = 0;
    int m_CurrentLevelAttemptTime = 0;
    int m_ReplayLevel = 0;
    float m_LevelStartTime = 0.0f;
    engine::Signal<int> OnCoinUpdate{"coin update"};

private:
    static engine::SettingsStore& Store() { return engine::SettingsStore::Get(); }
    std::string AttemptsKey() const {
        return Settings::Constants::KEY_CURRENT_LEVEL_ATTEMPTS + std::to_string(PlayedLevelNumber());
    }
    std::string AttemptTimeKey() const {
        return Settings::Constants::KEY_CURRENT_LEVEL_ATTEMPT_TIME + std::to_string(PlayedLevelNumber());
    }
    void AddAttemptAndTime() {
        m_CurrentLevelAttemptTime += static_cast<int>(static_cast<float>(engine::Time::time()) - m_LevelStartTime);
        Store().SetInt(AttemptsKey(), m_CurrentLevelAttempts + 1);
        Store().SetInt(AttemptTimeKey(), m_CurrentLevelAttemptTime);
    }
    static engine::HapticPreset ToPreset(HapticKind k) {
        switch (k) {
            case HapticKind::LightImpact: return engine::HapticPreset::LightImpact;
            case HapticKind::MediumImpact: return engine::HapticPreset::MediumImpact;
            case HapticKind::HeavyImpact: return engine::HapticPreset::HeavyImpact;
            case HapticKind::Failure: return engine::HapticPreset::Failure;
        }
        return engine::HapticPreset::LightImpact;
    }
    engine::Subscription sceneLoaded_;
};

}  // namespace Velmo::Tech
