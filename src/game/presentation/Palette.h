#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/Template.h"
#include "presentation/Effects.h"
#include "presentation/PaletteTexture.h"

namespace Velmo::Tech {

// A look of the game: colours and textures by material slot, the effect
// templates that look different under it, and the fog colour. The slots are
// labels; PaletteSettings says which material property each one writes.
struct Palette {
    struct ColorConfig {
        std::string Label;
        glm::vec4 Color{1.0f};
        template <class F>
        static void Reflect(F& f) {
            f("Label", &ColorConfig::Label);
            f("Color", &ColorConfig::Color);
        }
    };

    struct TextureConfig {
        std::string Label;
        PaletteTexture Texture;
        template <class F>
        static void Reflect(F& f) {
            f("Label", &TextureConfig::Label);
            f("Texture", &TextureConfig::Texture);
        }
    };

    struct TemplateConfig {
        Particles Label = Particles::Confetti;
        engine::TemplateRef ParticleTemplate;
        template <class F>
        static void Reflect(F& f) {
            f("Label", &TemplateConfig::Label);
            f("ParticleTemplate", &TemplateConfig::ParticleTemplate);
        }
    };

    std::vector<ColorConfig> colorConfigs;
    std::vector<TextureConfig> textureConfigs;
    std::vector<TemplateConfig> particleTemplateConfigs;
    glm::vec4 fogColor{0.0f, 0.0f, 0.0f, 1.0f};
    // The sky at the top of the screen, fading down to the fog colour; with
    // an alpha of zero (the default) the background is the plain fog colour.
    glm::vec4 skyTopColor{0.0f};

    template <class F>
    static void Reflect(F& f) {
        f("colorConfigs", &Palette::colorConfigs);
        f("textureConfigs", &Palette::textureConfigs);
        f("particleTemplateConfigs", &Palette::particleTemplateConfigs);
        f("fogColor", &Palette::fogColor);
        f("skyTopColor", &Palette::skyTopColor);
    }
};

}  // namespace Velmo::Tech
