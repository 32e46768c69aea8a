/*
 * Converts a palette texture to and from JSON, where it is only an image name, or null for none;
 * the image itself is loaded on reading.
 */
#include "presentation/PaletteTexture.h"

#include "engine/core/Serial.h"
#include "engine/gui/ImageAssets.h"

namespace Velmo::Tech {

void Read(const engine::Json& j, PaletteTexture& out, engine::LoadContext& c) {
    // Cleared first, so a null leaves no earlier name or image behind.
    out = {};
    if (j.is_null()) return;
    if (!j.is_string()) c.Fail("expected the name of an image file, or null");
    out.name = j.get<std::string>();
    try {
        out.image = engine::ImageAssets::Load(out.name);
    } catch (const engine::DataError& e) {
        c.Fail(std::string(e.what()));
    }
}

engine::Json Write(const PaletteTexture& v, engine::SaveContext&) {
    if (v.name.empty()) return engine::Json(nullptr);
    return engine::Json(v.name);
}

}  // namespace Velmo::Tech
