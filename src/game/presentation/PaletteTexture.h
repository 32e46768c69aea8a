#pragma once
#include <memory>
#include <string>

#include "engine/core/SerialFwd.h"
#include "engine/render/Image.h"

namespace Velmo::Tech {

// A texture named in palette data: an image file of the data folder (see
// engine::ImageAssets), read with the palette. Null in the data means "no
// texture": applying it takes the slot's texture away.
struct PaletteTexture {
    std::string name;
    std::shared_ptr<const engine::Image> image;
};

void Read(const engine::Json& j, PaletteTexture& out, engine::LoadContext& c);
// The image file's name, or null for no texture.
engine::Json Write(const PaletteTexture& v, engine::SaveContext& c);

}  // namespace Velmo::Tech
