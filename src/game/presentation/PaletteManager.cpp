#include "presentation/PaletteManager.h"

#include "engine/core/SettingsStore.h"
#include "framework/Constants.h"
#include "framework/GameManagerHooks.h"
#include "framework/MissingObjectError.h"
#include "levels/GameController.h"
#include "presentation/PaletteUtil.h"

namespace Velmo::Tech {

void PaletteManager::Awake() { m_PaletteSettings = PaletteSettings::Load(); }

void PaletteManager::HookIntoSceneLoad() {
    GameManagerHooks::Get().sceneLoadStart = [] { Require(Instance(), "PaletteManager")->Init(); };
}

void PaletteManager::Init() {
    if (!m_PaletteSettings) m_PaletteSettings = PaletteSettings::Load();
    PickAndUpdatePalette();
    // Without a palette the materials and the fog keep what they have.
    PaletteUtil::ApplyPallete(m_PaletteSettings.get(), paletteObject.get());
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
    // The level number the manager holds before this load re-reads it from
    // the store: after a win already the next level's, after a retry the same,
    // and 0 on the first load of a run.
    GameController* gc = GameController::RecordedInstance();
    const int level = gc ? gc->RawCurrentLevelNumber() : 0;
    if (overridePalette) {
        paletteObject = overridePalette;
        return;
    }
    paletteObject = nullptr;
    if (palettesToLoop.empty()) {
        // Nothing to rotate through: the player's palette progress stays as stored.
        m_PaletteSettings->ReportOnce("PaletteManager on \"" + gameObject().name() +
                                      "\" has no palettes to loop; the look stays as it was");
        return;
    }
    auto& store = engine::SettingsStore::Get();
    currentPaletteIndex = store.GetInt(Constants::KEY_PALETTE_INDEX, 0);
    const int last = store.GetInt(Constants::KEY_LAST_PALETTE_CHANGE_LEVEL_NUMBER, 1);
    if (level - last >= loopPaletteEvery) {
        ++currentPaletteIndex;
        store.SetInt(Constants::KEY_LAST_PALETTE_CHANGE_LEVEL_NUMBER, level);
    }
    // Past the end (the list was shortened, or the rotation wrapped) or a
    // damaged negative value: back to the first palette.
    if (currentPaletteIndex >= static_cast<int>(palettesToLoop.size()) || currentPaletteIndex < 0)
        currentPaletteIndex = 0;
    paletteObject = palettesToLoop[static_cast<size_t>(currentPaletteIndex)];
    store.SetInt(Constants::KEY_PALETTE_INDEX, currentPaletteIndex);
    store.Save();
    if (!paletteObject)
        m_PaletteSettings->ReportOnce("PaletteManager on \"" + gameObject().name() + "\": palettesToLoop[" +
                                      std::to_string(currentPaletteIndex) + "] is empty; the look stays as it was");
}

}  // namespace Velmo::Tech
