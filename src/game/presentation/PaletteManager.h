#pragma once
#include <map>
#include <memory>
#include <vector>

#include "framework/SingletonMB.h"
#include "presentation/Palette.h"

namespace Velmo::Tech {

// Picks the palette for the level number at every scene load: one step along
// the rotation every loopPaletteEvery levels, kept in the settings store.
class PaletteManager : public SingletonMB<PaletteManager> {
public:
    std::shared_ptr<const Palette> overridePalette;
    std::vector<std::shared_ptr<const Palette>> palettesToLoop;
    int loopPaletteEvery = 5;
    int currentPaletteIndex = 0;
    std::shared_ptr<const Palette> paletteObject;

    void Init();
    // The palette in force's template of an effect, or null.
    engine::TemplateRef ParticleTemplateFromPalette(Particles particle) const;

    template <class F>
    static void Reflect(F& f) {
        f("overridePalette", &PaletteManager::overridePalette);
        f("palettesToLoop", &PaletteManager::palettesToLoop);
        f("loopPaletteEvery", &PaletteManager::loopPaletteEvery);
    }

private:
    void PickAndUpdatePalette();
    std::map<Particles, engine::TemplateRef> m_ParticlesTemplateDict;
};

}  // namespace Velmo::Tech
