#pragma once
#include <cstdint>
#include <vector>

namespace engine {

// RGBA8 pixels, rows from the top. Writers call MarkChanged() so the renderer
// uploads the texture again.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4

    uint64_t version() const { return version_; }
    void MarkChanged() { ++version_; }

private:
    uint64_t version_ = 1;
};

}  // namespace engine
