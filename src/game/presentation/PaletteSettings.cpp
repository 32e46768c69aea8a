/*
 * Loads the slot-to-material settings and reports trouble with them without flooding the log. A
 * failed load is turned into an empty object cached for the rest of the run, so callers get a
 * usable pointer instead of a DataError. Validation works the other way round and throws at the
 * first bad row, naming its place in the file.
 */
#include "presentation/PaletteSettings.h"

#include <map>

#include "engine/core/Assets.h"
#include "engine/core/DataError.h"
#include "engine/core/Log.h"

namespace Velmo::Tech {

std::string PaletteSettings::ResourceFile(std::string_view resourcePath) {
    return "resources/" + std::string(resourcePath) + ".json";
}

std::shared_ptr<const PaletteSettings> PaletteSettings::Load(std::string_view resourcePath) {
    const std::string file = ResourceFile(resourcePath);
    try {
        return engine::Assets::Load<PaletteSettings>(file);
    } catch (const engine::DataError& e) {
        // One stand-in per file of a data folder: the error is told once.
        static std::map<std::string, std::shared_ptr<const PaletteSettings>> standIns;
        // The resolved path is the key, so the same relative name under another data folder gets
        // its own entry. If resolving fails too, the relative name stays as the key.
        std::string key = file;
        try {
            key = engine::Assets::Resolve(file).string();
        } catch (const engine::DataError&) {
        }
        auto& slot = standIns[key];
        if (!slot) {
            auto standIn = std::make_shared<PaletteSettings>();
            standIn->missing_ = true;
            slot = standIn;
            engine::Log::Error(std::string("PaletteSettings: ") + e.what() + "; palettes change no material");
        }
        return slot;
    }
}

void PaletteSettings::Validate(const std::string& file) const {
    auto check = [&file](const std::vector<MaterialConfig>& rows, const char* list) {
        for (size_t i = 0; i < rows.size(); ++i) {
            // An empty Material in the second colour row is reported as "colorConfig[1].Material",
            // counting from zero.
            const std::string at = std::string(list) + "[" + std::to_string(i) + "]";
            if (rows[i].Label.empty()) throw engine::DataError(file, at + ".Label", "must not be empty");
            if (rows[i].Material.empty()) throw engine::DataError(file, at + ".Material", "must not be empty");
            if (rows[i].ShaderFieldName.empty())
                throw engine::DataError(file, at + ".ShaderFieldName", "must not be empty");
        }
    };
    check(colorConfig, "colorConfig");
    check(textureConfig, "textureConfig");
}

void PaletteSettings::ReportOnce(const std::string& problem) const {
    // The set insert tells whether the text is new; messages are compared whole, so a different
    // label counts as another problem.
    if (reported_.insert(problem).second) engine::Log::Error(problem);
}

}  // namespace Velmo::Tech
