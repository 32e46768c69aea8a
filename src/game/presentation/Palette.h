#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace Velmo::Tech {

// A look of the game: colours by material slot and the fog colour.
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

    std::vector<ColorConfig> colorConfigs;
    glm::vec4 fogColor{0.0f, 0.0f, 0.0f, 1.0f};

    template <class F>
    static void Reflect(F& f) {
        f("colorConfigs", &Palette::colorConfigs);
        f("fogColor", &Palette::fogColor);
    }
};

}  // namespace Velmo::Tech
