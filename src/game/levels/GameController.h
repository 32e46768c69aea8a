#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/VelmoGameManager.h"
#include "levels/GameConstant.h"
#include "levels/LevelConfig.h"
#include "levels/LevelSolution.h"

// The game's manager: the level catalogue, and the pick and build of the level
// at every scene load.
class GameController : public Velmo::Tech::VelmoGameManager<GameController> {
public:
    std::shared_ptr<const GameConstant> m_GameConstant;
    std::shared_ptr<const LevelConfig> m_OverrideLevel;
    std::vector<std::shared_ptr<const LevelConfig>> m_LevelConfigs;
    std::string m_PathForLevelConfig;
    int m_LevelNumber = 0;
    std::string propFolderPath;
    std::string sliceableFolderPath;
    // Where the levels' reference solutions are ("solutions/draw"): the one
    // for levels/draw/level07.json is solutions/draw/level07.json.
    std::string m_SolutionFolder;

    const LevelConfig* CurrentLevelConfig() const { return m_CurrentLevelConfig.get(); }
    const GameConstant* GetGameConstant() const { return m_GameConstant.get(); }

    // The number of levels in the catalogue.
    int CatalogueSize() const { return static_cast<int>(m_LevelConfigs.size()); }
    // The catalogue place (1-based) of the level built at the last load;
    // 0 for a level of its own (m_OverrideLevel) or none.
    int CatalogueLevel() const { return m_CatalogueLevel; }
    // The furthest level reached in a catalogue of `count` levels, from the
    // stored counter: every level up to it can be played from the map (all of
    // them once the catalogue has looped).
    static int FurthestLevel(int count);
    // The most stars ever won on catalogue level n (0..3).
    static int BestStars(int n);
    // A win with `stars` on the level in play: its best stars rise (never
    // fall), and each star won for the first time on it adds a coin.
    // Saved at once. Returns the coins added.
    int RecordStars(int stars);
    // The map's choice: plays catalogue level n at the next load, as a replay
    // below the furthest level (the counter stays), or at the counter itself
    // when n is the furthest level. False for a locked or unknown level.
    // Works on the settings store alone, so the map needs no game scene first.
    static bool ChooseLevel(int n, int count);
    // This load follows the last catalogue level's completion and the
    // "You finished every level" card has not been shown: it shows once.
    bool ShowsFinishedCard() const { return m_ShowFinishedCard; }
    // The reference solution of the level in play, or null when it has none
    // (a level of its own, a level without a solution file).
    const LevelSolution* CurrentSolution() const { return m_CurrentSolution.get(); }
    // Throw std::out_of_range for a kind the templates table lacks.
    engine::TemplateRef HeadFor(GameConstant::HeadBodyName name) const;
    engine::TemplateRef BodyFor(GameConstant::HeadBodyName name) const;

    // Editor capture, the same as LevelConfig's: the poses of the first
    // (second) "Head" and "Goal" objects of the scene go into `levelConfig`.
    // Throw std::out_of_range when the scene has too few of them.
    void BuildHeadBody1(LevelConfig& levelConfig) const;
    void BuildHeadBody2(LevelConfig& levelConfig) const;

    // What the command line asks for, applied when the manager is created:
    // a level number forced the way overideLevelIndex does, or a level of its own.
    struct LaunchOptions {
        int levelIndex = -1;
        std::shared_ptr<const LevelConfig> level;
    };
    static void SetLaunchOptions(LaunchOptions options);

    // What places the chosen level in the scene. The builder lives above the
    // folders it places (characters, props, ropes), so the game hands it in
    // when it registers its components.
    using LevelBuilderFn = void (*)(const LevelConfig& level, const GameConstant& constant);
    static void SetLevelBuilder(LevelBuilderFn builder);

    template <class F>
    static void Reflect(F& f) {
        VelmoGameManager<GameController>::Reflect(f);
        f("m_GameConstant", &GameController::m_GameConstant);
        f("m_OverrideLevel", &GameController::m_OverrideLevel);
        f("m_LevelConfigs", &GameController::m_LevelConfigs);
        f("m_PathForLevelConfig", &GameController::m_PathForLevelConfig);
        f("m_LevelNumber", &GameController::m_LevelNumber);
        f("propFolderPath", &GameController::propFolderPath);
        f("sliceableFolderPath", &GameController::sliceableFolderPath);
        f("m_SolutionFolder", &GameController::m_SolutionFolder);
    }

protected:
    void Awake() override;
    void HandleSceneLoad() override;
    int ChosenReplayLevel() override;
    bool HoldsLevels(int buildIndex) const override;
    int ReplayLevelAfter(int level) const override;

private:
    void Build(std::shared_ptr<const LevelConfig> level);
    std::map<GameConstant::HeadBodyName, GameConstant::HeadBodyPair> m_HeadBodyPairDict;
    std::shared_ptr<const LevelConfig> m_CurrentLevelConfig;
    int m_CatalogueLevel = 0;
    std::shared_ptr<const LevelSolution> m_CurrentSolution;
    void LoadSolution(const LevelConfig& level);
    bool m_ShowFinishedCard = false;
};
