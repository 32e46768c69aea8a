#include "presentation/PaletteManager.h"

#include "engine/core/SettingsStore.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "framework/Constants.h"
#include "levels/GameController.h"

namespace Velmo::Tech {

void PaletteManager::Init() {
    PickAndUpdatePalette();
    if (paletteObject) {
        // The palette's colours go into the shared materials of the same name.
        for (const auto& row : paletteObject->colorConfigs)
            engine::Materials::Get(row.Label)->SetColor("_Color", row.Color);
        engine::RenderSettings::fogColor = glm::vec3(paletteObject->fogColor);
    }
    m_ParticlesTemplateDict.clear();
    if (paletteObject)
        for (const auto& row : paletteObject->particleTemplateConfigs) m_ParticlesTemplateDict[row.Label] = row.ParticleTemplate;
}

engine::TemplateRef PaletteManager::ParticleTemplateFromPalette(Particles particle) const {
    auto it = m_ParticlesTemplateDict.find(particle);
    return it == m_ParticlesTemplateDict.end() ? nullptr : it->second;
}

void PaletteManager::PickAndUpdatePalette() {
    using Settings::Constants;
    // The level number the manager holds before this load re-reads it.
    GameController* gc = GameController::RecordedInstance();
    const int level = gc ? gc->RawCurrentLevelNumber() : 0;
    if (overridePalette) {
        paletteObject = overridePalette;
        return;
    }
    auto& store = engine::SettingsStore::Get();
    currentPaletteIndex = store.GetInt(Constants::KEY_PALETTE_INDEX, 0);
    const int last = store.GetInt(Constants::KEY_LAST_PALETTE_CHANGE_LEVEL_NUMBER, 1);
    if (level - last >= loopPaletteEvery) {
        ++currentPaletteIndex;
        store.SetInt(Constants::KEY_LAST_PALETTE_CHANGE_LEVEL_NUMBER, level);
    }
    if (currentPaletteIndex >= static_cast<int>(palettesToLoop.size()) || currentPaletteIndex < 0)
        currentPaletteIndex = 0;
    paletteObject = palettesToLoop.empty() ? nullptr : palettesToLoop[static_cast<size_t>(currentPaletteIndex)];
    store.SetInt(Constants::KEY_PALETTE_INDEX, currentPaletteIndex);
    store.Save();
}

}  // namespace Velmo::Tech
