/*
 * Decodes a PNG through stb_image and keeps it as packed RGB bytes, row after row. Load has to
 * succeed before At is called, and x and y must lie inside the loaded size.
 */
#include "PngFile.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

namespace render_test {

bool PngFile::Load(const std::string& path) {
    int channels = 0;
    // The last argument asks for three bytes a pixel, whatever the PNG itself stores.
    stbi_uc* data = stbi_load(path.c_str(), &width_, &height_, &channels, 3);
    if (!data) return false;
    rgb_.assign(data, data + static_cast<size_t>(width_) * static_cast<size_t>(height_) * 3);
    stbi_image_free(data);
    return true;
}

glm::ivec3 PngFile::At(int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 3;
    return {rgb_[i], rgb_[i + 1], rgb_[i + 2]};
}

}  // namespace render_test
