#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/Image.h"

namespace engine {

// Turns text into images with SDL_ttf: the rounded Comfortaa Bold font, or
// DejaVu Sans where Comfortaa is not installed. A text with a character the
// font lacks (a symbol such as the gear) is drawn whole in DejaVu Sans, which
// has nearly every one. Needs no window or video driver, so it works in
// headless runs. Glyphs are white with their coverage in alpha; labels tint
// them with their colour. When the font cannot be opened, one error goes to
// the log and no images are made.
class TextRasterizer {
public:
    enum class Align { Left, Center, Right };  // of the lines of a multi-line text

    static constexpr const char* kRoundedFontPath = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";
    static constexpr const char* kFallbackFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    // The interface font: the rounded one when its file is there, else the fallback.
    static std::string DefaultFontPath();

    // UTF-8 text, lines split at '\n', `pixelSize` pixels high. Null for empty
    // text or when the font is missing.
    static std::shared_ptr<const Image> Render(std::string_view text, int pixelSize, Align align = Align::Left);

    // Another font file; closes the open fonts and allows one new error.
    static void SetFontPath(std::string path);
    static const std::string& fontPath();
    // The font file `text` is drawn with: the font, or the fallback when the
    // font lacks one of its characters and the fallback has them all. Empty
    // when no font opens.
    static std::string FontFileFor(std::string_view text);
    // Number of images made so far in the run.
    static uint64_t renderCount();
};

}  // namespace engine
