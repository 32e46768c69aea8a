#pragma once
// A level scene whose first object is tagged "Head" without being a head or a
// girl, as the balls of a soft ring are: a lookup by that tag that takes the
// first object it meets finds this one, not the character.
#include <memory>

#include "EffectManagers.h"
#include "LevelScene.h"

inline void LoadLevelSceneWithDecoyHead(GameWorld& w, std::shared_ptr<const LevelConfig> level) {
  LevelSceneConfig cfg;
  cfg.levels = {std::move(level)};
  cfg.constant = ShippedGameConstant();
  w.rt->SetBuildList({"level"});
  w.rt->SetSceneFactory([cfg](engine::Runtime& rt, int) {
    rt.CreateObject("Decoy")->SetTag("Head");
    InstallLevelSceneObjects(rt, cfg);
  });
  w.rt->LoadScene(0);
  w.rt->Frame(0.02);
  AddParticleManager(*w.rt, {Particles::Confetti, Particles::Love});
}

// A level of characters placed as props of their own, on no head/body pair.
inline std::shared_ptr<LevelConfig> CharactersLevel() {
  auto l = std::make_shared<LevelConfig>();
  l->hasHeadBody = false;
  return l;
}
