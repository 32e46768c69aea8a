#pragma once
#include <cstdint>
#include <string>

namespace engine {

// Writes 8-bit pixels (rows from the top, `channels` bytes each: 3 for RGB,
// 4 for RGBA) as a PNG file. False when the file cannot be written.
class PngWriter {
public:
    static bool Write(const std::string& path, int width, int height, int channels, const uint8_t* pixels);
};

}  // namespace engine
