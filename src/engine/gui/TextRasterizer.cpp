#include "engine/gui/TextRasterizer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/StartupTimeline.h"

namespace engine {
namespace {

struct FontState {
    std::string path = TextRasterizer::kDefaultFontPath;
    bool initialised = false;
    bool failed = false;  // reported once; nothing more is tried until the path changes
    std::map<int, TTF_Font*> fonts;
    uint64_t renders = 0;

    ~FontState() {
        CloseFonts();
        if (initialised) TTF_Quit();
    }
    void CloseFonts() {
        for (auto& [size, font] : fonts) TTF_CloseFont(font);
        fonts.clear();
    }
    void Fail(const std::string& message) {
        failed = true;
        Log::Error(message);
    }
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
        StartupTimeline::Span span("font opening");
        TTF_Font* font = TTF_OpenFont(path.c_str(), size);
        if (!font) {
            Fail("text labels are not drawn: the interface font " + path +
                 " cannot be opened (install fonts-dejavu-core): " + TTF_GetError());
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
    TTF_Font* font = S().Font(pixelSize);
    if (!font) return nullptr;
    TTF_SetFontWrappedAlign(font, align == Align::Center  ? TTF_WRAPPED_ALIGN_CENTER
                                  : align == Align::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                          : TTF_WRAPPED_ALIGN_LEFT);
    StartupTimeline::Span span("text rasterising");
    const std::string utf8(text);
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* rendered = TTF_RenderUTF8_Blended_Wrapped(font, utf8.c_str(), white, 0);
    if (!rendered) {
        Log::Warning("text \"" + utf8 + "\" not drawn: " + TTF_GetError());
        return nullptr;
    }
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
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(&img->rgba[static_cast<size_t>(y) * rgba->w * 4],
                    static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                    static_cast<size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    ++S().renders;
    StartupTimeline::AddBytes("text images made", static_cast<long long>(img->rgba.size()));
    return img;
}

void TextRasterizer::SetFontPath(std::string path) {
    S().CloseFonts();
    S().path = std::move(path);
    S().failed = false;
}

const std::string& TextRasterizer::fontPath() { return S().path; }

uint64_t TextRasterizer::renderCount() { return S().renders; }

}  // namespace engine
