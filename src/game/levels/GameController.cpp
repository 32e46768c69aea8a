#include "levels/GameController.h"

#include <stdexcept>

#include "engine/core/Log.h"

namespace {
GameController::LaunchOptions& Launch() {
    static GameController::LaunchOptions options;
    return options;
}
GameController::LevelBuilderFn& Builder() {
    static GameController::LevelBuilderFn builder = nullptr;
    return builder;
}
}  // namespace

void GameController::SetLaunchOptions(LaunchOptions options) { Launch() = std::move(options); }

void GameController::SetLevelBuilder(LevelBuilderFn builder) { Builder() = builder; }

void GameController::Awake() {
    VelmoGameManager<GameController>::Awake();
    m_HeadBodyPairDict.clear();
    if (m_GameConstant)
        for (const auto& pair : m_GameConstant->HeadBodyPairs) m_HeadBodyPairDict[pair.headBodyName] = pair;
    if (IsRecordedInstance()) {
        if (Launch().levelIndex != -1) overideLevelIndex = Launch().levelIndex;
        if (Launch().level) m_OverrideLevel = Launch().level;
    }
}

engine::TemplateRef GameController::HeadFor(GameConstant::HeadBodyName name) const {
    return m_HeadBodyPairDict.at(name).headTemplate;
}

engine::TemplateRef GameController::BodyFor(GameConstant::HeadBodyName name) const {
    return m_HeadBodyPairDict.at(name).bodyTemplate;
}

void GameController::BuildHeadBody1(LevelConfig& levelConfig) const { LevelConfig::BuildHeadBody1(levelConfig); }

void GameController::BuildHeadBody2(LevelConfig& levelConfig) const { LevelConfig::BuildHeadBody2(levelConfig); }

void GameController::HandleSceneLoad() {
    if (overideLevelIndex != -1) {
        SetCurrentLevelNumber(overideLevelIndex);
    } else if (m_OverrideLevel) {
        Build(m_OverrideLevel);
        return;
    }
    const int count = static_cast<int>(m_LevelConfigs.size());
    const int n = GetResolvedLevelNumber(m_CurrentLevelNumber, count, loopLevelsFrom);
    if (n < 1 || n > count) {
        engine::Log::Error("level " + std::to_string(n) + " is not in the catalogue of " + std::to_string(count) +
                           " levels; no level is built");
        return;
    }
    Build(m_LevelConfigs[static_cast<size_t>(n - 1)]);
}

void GameController::Build(std::shared_ptr<const LevelConfig> level) {
    m_CurrentLevelConfig = std::move(level);
    if (!m_GameConstant) {
        engine::Log::Error("GameController has no GameConstant; no level is built");
        return;
    }
    if (!Builder()) {
        engine::Log::Error("GameController has no level builder; no level is built");
        return;
    }
    Builder()(*m_CurrentLevelConfig, *m_GameConstant);
}
