#pragma once
#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/render/Image.h"

namespace engine {

// One texture per image, uploaded the first time it is drawn and again only
// when its version moved; textures of images nobody holds are freed by Sweep.
class GlTextureCache {
public:
    GlTextureCache() = default;
    ~GlTextureCache() { Release(); }
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;

    // A 1x1 white texture for untextured drawing (made on first use).
    GLuint White();
    // The texture of `image`, up to date; White() for none or a malformed image.
    GLuint Get(const std::shared_ptr<const Image>& image);
    void Sweep();
    void Release();

    uint64_t uploads() const { return uploads_; }

private:
    struct Entry {
        std::weak_ptr<const Image> image;
        uint64_t version = 0;
        GLuint texture = 0;
        bool valid = false;
    };
    void Upload(const Image& image, Entry& e);

    std::unordered_map<const Image*, Entry> entries_;
    GLuint white_ = 0;
    uint64_t uploads_ = 0;
};

}  // namespace engine
