/*
 * Carries a palette's colours, textures and fog into the shared rendering state. It first indexes
 * the settings rows by label, then sends each palette row through that index to a material
 * property, and last sets the fog and camera background, which need no settings.
 */
#include "presentation/PaletteUtil.h"

#include <map>

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"

namespace Velmo::Tech {

void PaletteUtil::ApplyPallete(const PaletteSettings* paletteSettings, const Palette* paletteConfig) {
    if (!paletteConfig) return;
    using Row = PaletteSettings::MaterialConfig;
    // Holds pointers into the settings' own vectors, so those must not change during the call.
    std::map<std::string, const Row*> slots;
    if (paletteSettings) {
        // Later rows win, also across the lists: a texture row beats a colour row.
        for (const Row& row : paletteSettings->colorConfig) slots[row.Label] = &row;
        // With "Body" in both lists, a colour row "Body" is also written to the material and
        // property of the texture row.
        for (const Row& row : paletteSettings->textureConfig) slots[row.Label] = &row;
    }
    auto slotOf = [&](const std::string& label, const char* kind) -> const Row* {
        auto it = slots.find(label);
        if (it != slots.end()) return it->second;
        // A stand-in for unreadable settings has been reported already.
        if (paletteSettings && !paletteSettings->missing())
            paletteSettings->ReportOnce(std::string("Palette: the ") + kind + " slot \"" + label +
                                        "\" has no row in " +
                                        PaletteSettings::ResourceFile(PaletteSettings::kResourcePath) +
                                        "; that slot keeps its look");
        // Both loops below skip the row on null, so one unknown label does not hold up the rest.
        return nullptr;
    };
    for (const auto& row : paletteConfig->colorConfigs)
        if (const Row* slot = slotOf(row.Label, "colour"))
            engine::Materials::Get(slot->Material)->SetColor(slot->ShaderFieldName, row.Color);
    for (const auto& row : paletteConfig->textureConfigs)
        if (const Row* slot = slotOf(row.Label, "texture"))
            engine::Materials::Get(slot->Material)->SetTexture(slot->ShaderFieldName, row.Texture.image);

    engine::RenderSettings::fogColor = glm::vec3(paletteConfig->fogColor);
    // Without a main camera only the background is left out; the fog above is already set. The
    // background's alpha is forced to 1, whatever the fog colour carries.
    if (engine::Camera* camera = engine::Camera::main()) {
        camera->backgroundColor = glm::vec4(glm::vec3(paletteConfig->fogColor), 1.0f);
        camera->backgroundTopColor = paletteConfig->skyTopColor;
    }
}

}  // namespace Velmo::Tech
