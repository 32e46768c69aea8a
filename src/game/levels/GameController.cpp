/*
 * Picks the level at each scene load, passes it to the registered builder, and keeps stars and the
 * replay choice in the settings store. Launch options have to be set before Awake reads them, and
 * the builder before the first level is built. HandleSceneLoad looks at the forced number or
 * override level, then a replay, then the stored progress. The catalogue place it records is the
 * one RecordStars later credits.
 */
#include "levels/GameController.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/SettingsStore.h"
#include "framework/SceneIndex.h"

namespace {
// A function-local static is created at its first use, so the options can be set before any
// manager exists. The setter and Awake share it through the reference.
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
    // Rebuilt from nothing, so no pair from an earlier table stays behind.
    m_HeadBodyPairDict.clear();
    if (m_GameConstant)
        for (const auto& pair : m_GameConstant->HeadBodyPairs) m_HeadBodyPairDict[pair.headBodyName] = pair;
    if (IsRecordedInstance()) {
        // -1 and a null level mean that nothing was asked for; the values already on the manager
        // then stand.
        if (Launch().levelIndex != -1) overideLevelIndex = Launch().levelIndex;
        if (Launch().level) m_OverrideLevel = Launch().level;
    }
}

engine::TemplateRef GameController::HeadFor(GameConstant::HeadBodyName name) const {
    // at() throws for a missing name, where operator[] would add an empty pair. The map is filled
    // in Awake, so that has to run first.
    return m_HeadBodyPairDict.at(name).headTemplate;
}

engine::TemplateRef GameController::BodyFor(GameConstant::HeadBodyName name) const {
    return m_HeadBodyPairDict.at(name).bodyTemplate;
}

void GameController::BuildHeadBody1(LevelConfig& levelConfig) const { LevelConfig::BuildHeadBody1(levelConfig); }

void GameController::BuildHeadBody2(LevelConfig& levelConfig) const { LevelConfig::BuildHeadBody2(levelConfig); }

namespace {
int StoredCounter() {
    return engine::SettingsStore::Get().GetInt(Velmo::Settings::Constants::KEY_CURRENT_LEVEL_NULBER, 1);
}
}  // namespace

// The lower bound is applied first, so an empty catalogue gives 0 and ChooseLevel refuses every
// level. With 10 levels, a counter of 12 gives 10 and a counter of 0 gives 1.
int GameController::FurthestLevel(int count) { return std::min(std::max(StoredCounter(), 1), count); }

int GameController::BestStars(int n) {
    const int stored = engine::SettingsStore::Get().GetInt(Velmo::Settings::Constants::KEY_BEST_STARS + std::to_string(n), 0);
    // A stored value outside 0 to 3 is pulled back into range, which keeps the coin difference in
    // RecordStars within 0 to 3.
    return std::clamp(stored, 0, 3);
}

int GameController::RecordStars(int stars) {
    const int n = m_CatalogueLevel;
    // No catalogue level is in play, so there is no key to store the stars under.
    if (n < 1) return 0;
    stars = std::clamp(stars, 0, 3);
    const int best = BestStars(n);
    if (stars <= best) return 0;
    auto& store = engine::SettingsStore::Get();
    store.SetInt(Velmo::Settings::Constants::KEY_BEST_STARS + std::to_string(n), stars);
    // Only the improvement is paid: going from 1 star to 3 adds 2 coins, and winning 3 again adds
    // none.
    const int added = stars - best;
    StoreCoinCount(CoinCount() + added);  // saves the best stars with it
    return added;
}

bool GameController::ChooseLevel(int n, int count) {
    using Velmo::Settings::Constants;
    if (n < 1 || n > FurthestLevel(count)) return false;  // unknown or locked
    const int counter = StoredCounter();
    auto& store = engine::SettingsStore::Get();
    // With 10 levels and the counter at 5, choosing 5 stores 0 and choosing 3 stores 3. Once the
    // counter is past the catalogue, each choice is a replay, the last level included.
    if (counter <= count && n == counter) {
        store.SetInt(Constants::KEY_REPLAY_LEVEL, 0);
    } else {
        // A replay starts its attempts afresh (no skip or hint carried over).
        store.SetInt(Constants::KEY_REPLAY_LEVEL, n);
        store.SetInt(Constants::KEY_CURRENT_LEVEL_ATTEMPTS + std::to_string(n), 1);
        store.SetInt(Constants::KEY_CURRENT_LEVEL_ATTEMPT_TIME + std::to_string(n), 0);
    }
    store.Save();
    return true;
}

bool GameController::HoldsLevels(int buildIndex) const {
    // The level map shows the levels; it builds none.
    return buildIndex != Velmo::Tech::SceneIndex(runtime(), "map");
}

int GameController::ChosenReplayLevel() {
    auto& store = engine::SettingsStore::Get();
    const int n = store.GetInt(Velmo::Settings::Constants::KEY_REPLAY_LEVEL, 0);
    if (n == 0) return 0;
    const int count = CatalogueSize();
    const bool looped = m_CurrentLevelNumber > count;
    // Only a level below the furthest one reached (any, once looped) is a replay.
    if (n >= 1 && n <= count && (looped || n < m_CurrentLevelNumber) && !m_OverrideLevel) return n;
    // A choice that no longer holds is erased, so later loads don't meet it again. With the
    // counter at 5 of 10 levels, a stored 3 is returned, but a stored 5 is cleared and gives 0.
    store.SetInt(Velmo::Settings::Constants::KEY_REPLAY_LEVEL, 0);
    store.Save();
    return 0;
}

// Returns 0 when the replay ends. With the counter at 5 of 10 levels, 3 leads to 4 and 4 leads to
// 0; with the counter at 11, 9 leads to 10 and 10 leads to 0.
int GameController::ReplayLevelAfter(int level) const {
    const int count = CatalogueSize();
    const int next = level + 1;
    if (next > count) return 0;
    // Reaching the furthest level ends the replay: it is the counter's level.
    if (m_CurrentLevelNumber <= count && next >= m_CurrentLevelNumber) return 0;
    return next;
}

void GameController::LoadSolution(const LevelConfig& level) {
    // Cleared first, so each early return and a failed load leave no solution from the level
    // before.
    m_CurrentSolution = nullptr;
    if (m_SolutionFolder.empty()) return;
    const std::string levelName = engine::Assets::NameOf(&level);
    if (levelName.empty()) return;
    const std::string name = m_SolutionFolder + "/" + std::filesystem::path(levelName).filename().string();
    if (!LevelSolution::Exists(name)) return;
    try {
        auto solution = LevelSolution::Load(name);
        // A file without strokes counts as no solution, so a non-null CurrentSolution() has at
        // least one stroke.
        if (!solution->strokes.empty()) m_CurrentSolution = std::move(solution);
    } catch (const std::exception& e) {
        // A broken solution costs the level its hint, nothing more.
        engine::Log::Error(std::string("no hint for this level: ") + e.what());
    }
}

void GameController::HandleSceneLoad() {
    // Reset ahead of the early returns: after an override level or a failed pick, RecordStars
    // finds 0 and stores nothing.
    m_CatalogueLevel = 0;
    m_CurrentSolution = nullptr;
    m_ShowFinishedCard = false;
    // A forced number goes before m_OverrideLevel when both are set. It only replaces the current
    // number, and the choice goes on below.
    if (overideLevelIndex != -1) {
        SetCurrentLevelNumber(overideLevelIndex);
    } else if (m_OverrideLevel) {
        Build(m_OverrideLevel);
        return;
    }
    const int count = static_cast<int>(m_LevelConfigs.size());
    if (m_ReplayLevel > 0 && m_ReplayLevel <= count) {
        m_CatalogueLevel = m_ReplayLevel;
        LoadSolution(*m_LevelConfigs[static_cast<size_t>(m_ReplayLevel - 1)]);
        Build(m_LevelConfigs[static_cast<size_t>(m_ReplayLevel - 1)]);
        return;
    }
    auto& store = engine::SettingsStore::Get();
    // Exactly one past the end, so 11 for 10 levels. The stored flag keeps the card from returning
    // on later loads with that number.
    if (count > 0 && m_CurrentLevelNumber == count + 1 &&
        store.GetInt(Velmo::Settings::Constants::KEY_FINISHED_ALL_SHOWN, 0) != 1) {
        m_ShowFinishedCard = true;
        store.SetInt(Velmo::Settings::Constants::KEY_FINISHED_ALL_SHOWN, 1);
        store.Save();
    }
    const int n = GetResolvedLevelNumber(m_CurrentLevelNumber, count, loopLevelsFrom);
    // Checked before n - 1 is used as an index. An empty catalogue ends here whatever the number.
    if (n < 1 || n > count) {
        engine::Log::Error("level " + std::to_string(n) + " is not in the catalogue of " + std::to_string(count) +
                           " levels; no level is built");
        return;
    }
    // The place and the solution are set before Build, so code run by the builder can already read
    // them.
    m_CatalogueLevel = n;
    LoadSolution(*m_LevelConfigs[static_cast<size_t>(n - 1)]);
    Build(m_LevelConfigs[static_cast<size_t>(n - 1)]);
}

void GameController::Build(std::shared_ptr<const LevelConfig> level) {
    // Stored before the checks, so CurrentLevelConfig() names the chosen level even when nothing
    // can be built.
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
