#pragma once
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace Velmo::Tech {

// The fixed mapping from palette slot labels to shared materials, the same for
// every palette: one row per slot names the material and the property of it
// that the slot writes (a colour property such as "_Color" for colour slots,
// a texture property such as "_MainTex" for texture slots).
struct PaletteSettings {
    struct MaterialConfig {
        std::string Label;
        std::string Material;  // a shared material, by name (engine::Materials)
        std::string ShaderFieldName;
        template <class F>
        static void Reflect(F& f) {
            f("Label", &MaterialConfig::Label);
            f("Material", &MaterialConfig::Material);
            f("ShaderFieldName", &MaterialConfig::ShaderFieldName);
        }
    };

    std::vector<MaterialConfig> colorConfig;
    std::vector<MaterialConfig> textureConfig;

    template <class F>
    static void Reflect(F& f) {
        f("colorConfig", &PaletteSettings::colorConfig);
        f("textureConfig", &PaletteSettings::textureConfig);
    }

    // Where the one settings asset of the game lives in the resources folder.
    static constexpr std::string_view kResourcePath = "Velmo/Palettes/Settings";
    // The data file behind a resources path: "resources/<path>.json".
    static std::string ResourceFile(std::string_view resourcePath);

    // The settings at a resources path. When the file is missing or broken the
    // error is logged once and an empty stand-in (missing() true) comes back,
    // the same one at every later call: palettes then change no material.
    static std::shared_ptr<const PaletteSettings> Load(std::string_view resourcePath = kResourcePath);

    // Every row needs a label, a material and a property name.
    void Validate(const std::string& file) const;

    // True for the stand-in of a settings file that could not be read.
    bool missing() const { return missing_; }

    // Logs `problem` as an error unless it was already logged for these
    // settings; the settings are loaded once per run, so a bad palette or
    // rotation is reported once however many levels are played.
    void ReportOnce(const std::string& problem) const;

private:
    bool missing_ = false;
    mutable std::set<std::string> reported_;
};

}  // namespace Velmo::Tech
