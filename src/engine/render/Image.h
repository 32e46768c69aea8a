#pragma once
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

// RGBA8 pixels, rows from the top. Writers call MarkChanged() so the renderer
// uploads the texture again.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4

    Image() = default;
    Image(const Image&) = default;
    Image(Image&&) = default;
    // Overwriting an image is a change: its version moves.
    Image& operator=(const Image& other) {
        if (this != &other) {
            width = other.width;
            height = other.height;
            rgba = other.rgba;
            MarkChanged();
        }
        return *this;
    }
    Image& operator=(Image&& other) noexcept {
        width = other.width;
        height = other.height;
        rgba = std::move(other.rgba);
        MarkChanged();
        return *this;
    }

    uint64_t version() const { return version_; }
    void MarkChanged() { ++version_; }

private:
    uint64_t version_ = 1;
};

}  // namespace engine
