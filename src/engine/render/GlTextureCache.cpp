/*
 * Keeps OpenGL textures in step with images held in memory. Get finds an entry by the image's
 * address, has Upload send the pixels when the entry is new or the version differs, and falls back
 * to the shared white texture. Entries hold only weak references, so Sweep can tell which images
 * are gone. Calls that create, upload or delete need the textures' GL context to be current.
 */
#include "engine/render/GlTextureCache.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/StartupTimeline.h"

namespace engine {
namespace {

GLuint NewTexture() {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    // Only level 0 is uploaded, and GL's default minifying filter expects mipmaps: without this
    // the texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

}  // namespace

GLuint GlTextureCache::White() {
    if (!white_) {
        const uint8_t pixel[4] = {255, 255, 255, 255};
        white_ = NewTexture();
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    }
    return white_;
}

GLuint GlTextureCache::Get(const std::shared_ptr<const Image>& image) {
    if (!image) return White();
    auto [it, added] = entries_.try_emplace(image.get());
    Entry& e = it->second;
    // The key is a bare address, which a new image may get after the old one was freed. The
    // expired reference tells the two apart, so the old pixels are not drawn for the new image.
    if (!added && e.image.expired()) {
        if (e.texture) glDeleteTextures(1, &e.texture);
        e = Entry{};
        added = true;
    }
    if (added) e.image = image;
    if (added || e.version != image->version()) {
        // Noted before the upload, so a malformed image is logged once per version and not on each
        // call.
        e.version = image->version();
        Upload(*image, e);
    }
    return e.valid ? e.texture : White();
}

void GlTextureCache::Upload(const Image& image, Entry& e) {
    // Four bytes a pixel: 2x3 needs 24. A negative side counts as 0, which makes the image
    // invalid.
    const size_t expected = static_cast<size_t>(image.width > 0 ? image.width : 0) *
                            static_cast<size_t>(image.height > 0 ? image.height : 0) * 4;
    e.valid = expected > 0 && image.rgba.size() == expected;
    if (!e.valid) {
        Log::Error("an image of " + std::to_string(image.width) + "x" + std::to_string(image.height) + " has " +
                   std::to_string(image.rgba.size()) + " bytes of pixels: drawn white");
        return;
    }
    // The name is kept across versions, even through a malformed one, and only its contents are
    // replaced.
    if (!e.texture) e.texture = NewTexture();
    glBindTexture(GL_TEXTURE_2D, e.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Rows from the top: texture coordinate v = 0 is the image's top row.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    StartupTimeline::AddBytes("texture bytes uploaded", static_cast<long long>(image.rgba.size()));
    ++uploads_;
}

void GlTextureCache::Sweep() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.image.expired()) {
            if (it->second.texture) glDeleteTextures(1, &it->second.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

void GlTextureCache::Release() {
    for (auto& [image, e] : entries_)
        if (e.texture) glDeleteTextures(1, &e.texture);
    entries_.clear();
    // White() makes the texture again if it is asked for after this.
    if (white_) glDeleteTextures(1, &white_);
    white_ = 0;
}

}  // namespace engine
