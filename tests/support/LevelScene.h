#pragma once
// A one-scene build list whose scene holds what a level scene needs: the
// event buses, the palette manager and a GameController with a catalogue.
#include <functional>
#include <memory>
#include <vector>

#include "GameWorld.h"
#include "framework/EventDelegateManager.h"
#include "framework/EventManager.h"
#include "levels/GameController.h"
#include "presentation/PaletteManager.h"

struct LevelSceneConfig {
  std::vector<std::shared_ptr<const LevelConfig>> levels;
  std::shared_ptr<const GameConstant> constant;
  int loopLevelsFrom = 2;
  int overideLevelIndex = -1;
  std::shared_ptr<const LevelConfig> overrideLevel;
  bool withPaletteManager = true;
};

inline std::shared_ptr<const GameConstant> ShippedGameConstant() {
  return engine::Assets::Load<GameConstant>("game_constant.json");
}

// One entry of a level's prop list.
inline LevelConfig::PropConfigV2 Prop(GameConstant::PropName kind, glm::vec3 at,
                                      glm::vec3 scale = {1, 1, 1}) {
  LevelConfig::PropConfigV2 p;
  p.PropName = kind;
  p.Position = at;
  p.Scale = scale;
  return p;
}

// A level with one BoyWithCap pair standing on a wide platform.
inline std::shared_ptr<LevelConfig> SimpleLevel() {
  auto l = std::make_shared<LevelConfig>();
  l->headTransformConfig.position = {-2, 2.5f, 0};
  l->bodyTransformConfig.position = {3, 0.25f, 0};
  l->propConfigV2s.push_back(
      Prop(GameConstant::PropName::StaticPlatform1, {0, 0, 0}, {12, 0.5f, 1}));
  return l;
}

// The objects of a level scene, created the way a scene load does.
inline void InstallLevelSceneObjects(engine::Runtime &rt,
                                     const LevelSceneConfig &cfg) {
  rt.CreateObject("EventManager")->AddComponent<Velmo::Tech::EventManager>();
  rt.CreateObject("EventDelegateManager")->AddComponent<EventDelegateManager>();
  if (cfg.withPaletteManager)
    rt.CreateObject("PaletteManager")
        ->AddComponent<Velmo::Tech::PaletteManager>();
  engine::GameObject *go = rt.CreateObject("GameController");
  go->SetActive(false);
  auto *gc = go->AddComponent<GameController>();
  gc->m_LevelConfigs = cfg.levels;
  gc->m_GameConstant = cfg.constant;
  gc->loopLevelsFrom = cfg.loopLevelsFrom;
  gc->overideLevelIndex = cfg.overideLevelIndex;
  gc->m_OverrideLevel = cfg.overrideLevel;
  go->SetActive(true);
}

inline void InstallLevelScene(GameWorld &w, LevelSceneConfig cfg) {
  w.rt->SetBuildList({"level"});
  w.rt->SetSceneFactory(
      [cfg](engine::Runtime &rt, int) { InstallLevelSceneObjects(rt, cfg); });
}

// Loads a level scene whose catalogue is `level` alone, with the shipped
// constants; the level is built by the scene's first frame.
inline void LoadOneLevelScene(GameWorld &w,
                              std::shared_ptr<const LevelConfig> level) {
  LevelSceneConfig cfg;
  cfg.levels = {std::move(level)};
  cfg.constant = ShippedGameConstant();
  InstallLevelScene(w, cfg);
  w.rt->LoadScene(0);
}

// A catalogue of n copies of the simple level.
inline std::vector<std::shared_ptr<const LevelConfig>> Catalogue(int n) {
  std::vector<std::shared_ptr<const LevelConfig>> out;
  for (int i = 0; i < n; ++i) {
    auto l = SimpleLevel();
    l->inkLength = static_cast<float>(100 + i); // tells the entries apart
    out.push_back(l);
  }
  return out;
}
