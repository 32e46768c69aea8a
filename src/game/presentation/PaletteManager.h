#pragma once
#include <map>
#include <memory>
#include <vector>

#include "framework/SingletonMB.h"
#include "presentation/Palette.h"
#include "presentation/PaletteSettings.h"

namespace Velmo::Tech {

// Picks the palette at every scene load and applies it: one step along the
// rotation every loopPaletteEvery levels, kept in the settings store so the
// player keeps the look across restarts. An override palette, when set, is
// used at every level and leaves the store alone.
class PaletteManager : public SingletonMB<PaletteManager> {
public:
    std::shared_ptr<const Palette> overridePalette;
    std::vector<std::shared_ptr<const Palette>> palettesToLoop;
    int loopPaletteEvery = 5;
    int currentPaletteIndex = 0;
    std::shared_ptr<const Palette> paletteObject;

    // Chooses the palette, applies it and collects its effect templates.
    void Init();
    // Makes Init of the scene's palette manager the first step of the game
    // manager's every scene load; a scene without one ends the load with an error.
    static void HookIntoSceneLoad();
    // The palette in force's template of an effect, or null.
    engine::TemplateRef ParticleTemplateFromPalette(Particles particle) const;

    template <class F>
    static void Reflect(F& f) {
        f("overridePalette", &PaletteManager::overridePalette);
        f("palettesToLoop", &PaletteManager::palettesToLoop);
        f("loopPaletteEvery", &PaletteManager::loopPaletteEvery);
    }

protected:
    void Awake() override;

private:
    void PickAndUpdatePalette();
    std::map<Particles, engine::TemplateRef> m_ParticlesTemplateDict;
    std::shared_ptr<const PaletteSettings> m_PaletteSettings;
};

}  // namespace Velmo::Tech
