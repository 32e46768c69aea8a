#pragma once
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/EnumTraits.h"
#include "engine/gui/UiGraphic.h"
#include "engine/render/Image.h"

namespace engine {

// A text label placed in its rectangle by its alignment (text larger than
// the rectangle overflows it). The text is rendered once, at fontSize
// reference pixels times the canvas scale, and kept as an image until the
// text, that size or the alignment changes; the colour tints the image, so
// colour changes and fades cost nothing. Labels take no pointer hits unless
// raycastTarget is set.
class UiText : public UiGraphic {
public:
    enum class Alignment {
        UpperLeft, UpperCenter, UpperRight,
        MiddleLeft, MiddleCenter, MiddleRight,
        LowerLeft, LowerCenter, LowerRight,
    };

    int fontSize = 32;
    Alignment alignment = Alignment::MiddleCenter;

    UiText() { raycastTarget = false; }

    template <class F>
    static void Reflect(F& f) {
        f("text", &UiText::text_);
        f("fontSize", &UiText::fontSize);
        f("color", &UiText::color);
        f("alignment", &UiText::alignment);
        f("raycastTarget", &UiText::raycastTarget);
    }

    const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }

    // The rendered text at the size it is drawn now (made if it is out of
    // date); null for empty text or when the font is missing.
    std::shared_ptr<const Image> image();

    void AppendQuads(std::vector<UiQuad>& out, const UiPlacement& placement) override;

private:
    const std::shared_ptr<const Image>& ImageFor(float canvasScale);

    std::string text_;
    std::shared_ptr<const Image> image_;
    std::string imageText_;
    int imageSize_ = 0;
    int imageAlign_ = -1;
};

template <>
struct EnumTraits<UiText::Alignment> {
    static constexpr std::array<std::string_view, 9> names{
        "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
        "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"};
};

}  // namespace engine
