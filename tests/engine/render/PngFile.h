#pragma once
// Reads back the PNG files the renderer writes.
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace render_test {

class PngFile {
public:
    // False when the file is missing or not a PNG.
    bool Load(const std::string& path);

    int width() const { return width_; }
    int height() const { return height_; }
    // RGB 0..255 of the pixel at (x, y), rows from the top.
    glm::ivec3 At(int x, int y) const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> rgb_;
};

}  // namespace render_test
