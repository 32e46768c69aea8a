#pragma once
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/EnumTraits.h"
#include "engine/gui/UiGraphic.h"
#include "engine/render/Image.h"

namespace engine {

// A coloured rectangle, rounded rectangle, circle or star, or an image tinted by
// the colour, filling its rectangle. fillAmount (0..1) shows only the left
// part of it, as a horizontal bar fills. The shape applies when no image is
// set; an image is drawn as a rectangle.
class UiImage : public UiGraphic {
public:
    enum class Shape { Rectangle, RoundedRectangle, Circle, Star };

    Shape shape = Shape::Rectangle;
    float cornerRadius = 16.0f;  // reference pixels, for the rounded rectangle

    template <class F>
    static void Reflect(F& f) {
        f("color", &UiImage::color);
        f("raycastTarget", &UiImage::raycastTarget);
        f("shape", &UiImage::shape);
        f("cornerRadius", &UiImage::cornerRadius);
        f("fillAmount", &UiImage::fillAmount_);
        f("image", &UiImage::imageName_);
    }

    void Awake() override;

    float fillAmount() const;
    void SetFillAmount(float amount);

    const std::shared_ptr<const Image>& image() const { return image_; }
    // An image made in code (null: back to the plain shape).
    void SetImage(std::shared_ptr<const Image> image);
    // An image by asset name (see ImageAssets); a bad name logs an error and
    // leaves the plain shape.
    void SetImageName(std::string_view name);
    const std::string& imageName() const { return imageName_; }

    void AppendQuads(std::vector<UiQuad>& out, const UiPlacement& placement) override;

private:
    float fillAmount_ = 1.0f;
    std::string imageName_;
    std::shared_ptr<const Image> image_;
};

template <>
struct EnumTraits<UiImage::Shape> {
    static constexpr std::array<std::string_view, 4> names{"Rectangle", "RoundedRectangle", "Circle", "Star"};
};

}  // namespace engine
