/*
 * Draws text through SDL_ttf into RGBA images and keeps the opened fonts by pixel size. Render()
 * gets its font from one shared FontState, which starts the library and opens files when first
 * needed. It then converts the rendered surface and copies it into an Image. After a font failure
 * nothing is tried again until SetFontPath() clears the mark.
 */
#include "engine/gui/TextRasterizer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

// The code points of UTF-8 text; a malformed byte stands for itself.
std::vector<Uint32> CodePoints(std::string_view text) {
    std::vector<Uint32> out;
    for (size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        // The lead byte tells how many continuation bytes follow: 0xE2 means two.
        const int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
        // The mask keeps the lead byte's payload bits. For E2 82 AC it leaves 2, and the loop then
        // makes 0x82 and 0x20AC, the euro sign.
        Uint32 cp = extra == 0 ? b : b & (0x3F >> extra);
        // A sequence cut off by the end of the text fails here, before the loop could read past
        // it.
        bool ok = i + extra < text.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(text[i + k]);
            ok = (c & 0xC0) == 0x80;
            cp = (cp << 6) | (c & 0x3F);
        }
        if (!ok) {
            // Only one byte is skipped, so those after it are decoded afresh.
            out.push_back(b);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

// Newlines are passed over because they split lines and need no glyph.
bool HasAll(TTF_Font* font, const std::vector<Uint32>& codes) {
    for (Uint32 cp : codes)
        if (cp != '\n' && !TTF_GlyphIsProvided32(font, cp)) return false;
    return true;
}

// Owns the fonts it returns. A later request for another size may empty a map and close them, so a
// returned pointer must be used before the next request.
struct FontState {
    std::string path = TextRasterizer::DefaultFontPath();
    bool initialised = false;
    bool failed = false;  // reported once; nothing more is tried until the path changes
    std::map<int, TTF_Font*> fonts;
    // The fallback for characters the font lacks; silently absent when it
    // does not open (the font's own boxes are drawn then).
    std::map<int, TTF_Font*> fallbacks;
    bool fallbackMissing = false;
    uint64_t renders = 0;

    ~FontState() {
        // The fonts have to be closed before TTF_Quit() shuts the library down.
        CloseFonts();
        if (initialised) TTF_Quit();
    }
    void CloseFonts() {
        for (auto& [size, font] : fonts) TTF_CloseFont(font);
        fonts.clear();
        for (auto& [size, font] : fallbacks) TTF_CloseFont(font);
        fallbacks.clear();
        fallbackMissing = false;
    }
    TTF_Font* Fallback(int size) {
        // When the main font is already the fallback file, opening it a second time would add no
        // characters.
        if (fallbackMissing || path == TextRasterizer::kFallbackFontPath) return nullptr;
        auto it = fallbacks.find(size);
        if (it != fallbacks.end()) return it->second;
        // Empties only this map, not both through CloseFonts(), because For() still holds a font
        // from the other one.
        if (fallbacks.size() >= 16) {
            for (auto& [s, font] : fallbacks) TTF_CloseFont(font);
            fallbacks.clear();
        }
        TTF_Font* font = TTF_OpenFont(TextRasterizer::kFallbackFontPath, size);
        if (!font) {
            fallbackMissing = true;
            return nullptr;
        }
        fallbacks[size] = font;
        return font;
    }
    // The font to draw `text` with at `size`; null when the font is missing.
    TTF_Font* For(std::string_view text, int size, bool* usedFallback = nullptr) {
        // Font() comes first because it starts SDL_ttf, which Fallback() takes as done.
        TTF_Font* font = Font(size);
        if (usedFallback) *usedFallback = false;
        if (!font) return nullptr;
        const auto codes = CodePoints(text);
        if (HasAll(font, codes)) return font;
        TTF_Font* other = Fallback(size);
        if (!other || !HasAll(other, codes)) return font;
        if (usedFallback) *usedFallback = true;
        return other;
    }
    void Fail(const std::string& message) {
        failed = true;
        Log::Error(message);
    }
    // Opens a font at its first use for a size. Null means a failure, now or earlier, that has
    // been logged once.
    TTF_Font* Font(int size) {
        if (failed) return nullptr;
        if (!initialised) {
            if (TTF_Init() != 0) {
                Fail(std::string("text labels are not drawn: SDL_ttf could not start: ") + TTF_GetError());
                return nullptr;
            }
            initialised = true;
        }
        auto it = fonts.find(size);
        if (it != fonts.end()) return it->second;
        if (fonts.size() >= 16) CloseFonts();  // sizes follow the screen; keep a handful
        TTF_Font* font = TTF_OpenFont(path.c_str(), size);
        if (!font) {
            Fail("text labels are not drawn: the interface font " + path +
                 " cannot be opened (install fonts-comfortaa or fonts-dejavu-core): " + TTF_GetError());
            return nullptr;
        }
        fonts[size] = font;
        return font;
    }
};

FontState& S() {
    static FontState s;
    return s;
}

}  // namespace

std::shared_ptr<const Image> TextRasterizer::Render(std::string_view text, int pixelSize, Align align) {
    if (text.empty()) return nullptr;
    pixelSize = std::clamp(pixelSize, 1, 1024);
    TTF_Font* font = S().For(text, pixelSize);
    if (!font) return nullptr;
    // The alignment stays set on the cached font, so it is set again for each text.
    TTF_SetFontWrappedAlign(font, align == Align::Center  ? TTF_WRAPPED_ALIGN_CENTER
                                  : align == Align::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                          : TTF_WRAPPED_ALIGN_LEFT);
    // SDL_ttf wants a terminated string, which a string_view does not promise.
    const std::string utf8(text);
    const SDL_Color white{255, 255, 255, 255};
    // A wrap length of 0 breaks lines only at newlines, whatever their width.
    SDL_Surface* rendered = TTF_RenderUTF8_Blended_Wrapped(font, utf8.c_str(), white, 0);
    if (!rendered) {
        Log::Warning("text \"" + utf8 + "\" not drawn: " + TTF_GetError());
        return nullptr;
    }
    // RGBA32 means the byte order R, G, B, A on any machine, as Image stores it.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!rgba) {
        Log::Warning("text \"" + utf8 + "\" not drawn: " + SDL_GetError());
        return nullptr;
    }
    auto img = std::make_shared<Image>();
    img->width = rgba->w;
    img->height = rgba->h;
    img->rgba.resize(static_cast<size_t>(rgba->w) * rgba->h * 4);
    SDL_LockSurface(rgba);
    // Copied row by row because surface rows lie pitch bytes apart, which may be more than width *
    // 4, while Image rows have no gaps.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(&img->rgba[static_cast<size_t>(y) * rgba->w * 4],
                    static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                    static_cast<size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    ++S().renders;
    return img;
}

std::string TextRasterizer::DefaultFontPath() {
    // With an error code, a path that cannot be examined counts as absent instead of throwing.
    std::error_code ec;
    return std::filesystem::is_regular_file(kRoundedFontPath, ec) ? kRoundedFontPath : kFallbackFontPath;
}

std::string TextRasterizer::FontFileFor(std::string_view text) {
    bool fallback = false;
    // The size only serves to open a font; the answer is about which characters the file has.
    if (!S().For(text, 16, &fallback)) return {};
    return fallback ? kFallbackFontPath : S().path;
}

void TextRasterizer::SetFontPath(std::string path) {
    // The cache is keyed by size alone, so fonts of the old path would otherwise be returned for
    // the new one.
    S().CloseFonts();
    S().path = std::move(path);
    S().failed = false;
}

const std::string& TextRasterizer::fontPath() { return S().path; }

uint64_t TextRasterizer::renderCount() { return S().renders; }

}  // namespace engine
