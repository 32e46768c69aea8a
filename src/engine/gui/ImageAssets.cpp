/*
 * Resolves names to shared images, either registered by code or parsed from JSON into RGBA bytes.
 * Load() tries the registered names, then the cache of parsed files, and reads a file only when
 * both miss.
 */
#include "engine/gui/ImageAssets.h"

#include <map>

#include "engine/core/Assets.h"
#include "engine/core/DataError.h"

namespace engine {
namespace {
struct Store {
    // The transparent comparison lets Load() search with a string_view without building a string.
    std::map<std::string, std::shared_ptr<const Image>, std::less<>> registered;
    std::map<std::string, std::shared_ptr<const Image>> loaded;  // by file path
};
Store& S() {
    static Store s;
    return s;
}

// Relies on c.Fail() to leave by throwing, as the lines after a check use the value it guards. The
// scopes tell the context which part is being read.
std::shared_ptr<const Image> Parse(const Json& j, LoadContext& c) {
    if (!j.is_object()) c.Fail("expected an object");
    int width = 0, height = 0;
    {
        LoadContext::Scope s(c, "width");
        if (!j.contains("width")) c.Fail("missing");
        Read(j["width"], width, c);
        if (width <= 0 || width > 4096) c.Fail("must be 1 to 4096");
    }
    {
        LoadContext::Scope s(c, "height");
        if (!j.contains("height")) c.Fail("missing");
        Read(j["height"], height, c);
        if (height <= 0 || height > 4096) c.Fail("must be 1 to 4096");
    }
    std::map<char, glm::vec4> palette;
    {
        LoadContext::Scope s(c, "palette");
        if (!j.contains("palette") || !j["palette"].is_object()) c.Fail("expected an object of colours");
        for (auto it = j["palette"].begin(); it != j["palette"].end(); ++it) {
            LoadContext::Scope k(c, it.key());
            // The size counts bytes, so a character that takes two in UTF-8, such as an accented
            // letter, is refused. Row lengths are counted the same way.
            if (it.key().size() != 1) c.Fail("a palette key is one character");
            glm::vec4 colour;
            Read(it.value(), colour, c);
            // Clamping keeps the later conversion to a byte within 0 to 255.
            palette[it.key()[0]] = glm::clamp(colour, 0.0f, 1.0f);
        }
    }
    auto img = std::make_shared<Image>();
    img->width = width;
    img->height = height;
    // The limits above cap this at 4096 x 4096 x 4 bytes, 64 MiB.
    img->rgba.resize(static_cast<size_t>(width) * height * 4);
    LoadContext::Scope s(c, "rows");
    if (!j.contains("rows") || !j["rows"].is_array()) c.Fail("expected a list of rows");
    const Json& rows = j["rows"];
    if (rows.size() != static_cast<size_t>(height)) c.Fail("expected " + std::to_string(height) + " rows");
    for (int y = 0; y < height; ++y) {
        LoadContext::Scope r(c, IndexPart(static_cast<size_t>(y)));
        if (!rows[y].is_string()) c.Fail("expected a string");
        const std::string& row = rows[y].get_ref<const std::string&>();
        if (row.size() != static_cast<size_t>(width)) c.Fail("expected " + std::to_string(width) + " characters");
        for (int x = 0; x < width; ++x) {
            auto p = palette.find(row[x]);
            if (p == palette.end()) c.Fail(std::string("'") + row[x] + "' is not in the palette");
            // In an image 3 wide, x 1 and y 1 give (3 + 1) * 4, byte 16.
            uint8_t* px = &img->rgba[(static_cast<size_t>(y) * width + x) * 4];
            // Adding 0.5 rounds to the nearest byte: 0.5 becomes 128 and 1.0 stays 255.
            for (int k = 0; k < 4; ++k) px[k] = static_cast<uint8_t>(p->second[k] * 255.0f + 0.5f);
        }
    }
    return img;
}
}  // namespace

// A null image removes the name, after which Load() looks for a file again.
void ImageAssets::Register(std::string name, std::shared_ptr<const Image> image) {
    if (image)
        S().registered[std::move(name)] = std::move(image);
    else
        S().registered.erase(name);
}

std::shared_ptr<const Image> ImageAssets::Load(std::string_view name) {
    if (auto it = S().registered.find(name); it != S().registered.end()) return it->second;
    // The cache key is the resolved path, so different names for one file share one image.
    const std::string key = Assets::Resolve(name).string();
    if (auto it = S().loaded.find(key); it != S().loaded.end()) return it->second;
    auto json = Assets::LoadJson(name);
    LoadContext ctx(Assets::DisplayName(name));
    auto image = Parse(*json, ctx);
    // Stored only once parsing has succeeded, so a file that failed is read again at the next
    // Load().
    S().loaded[key] = image;
    return image;
}

void ImageAssets::Clear() {
    S().registered.clear();
    S().loaded.clear();
}

}  // namespace engine
