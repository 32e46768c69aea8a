/*
 * Draws a label as one quad holding its rendered text. ImageFor keeps the last rendering together
 * with the text, pixel size and column it was made from, and both image() and AppendQuads go
 * through it.
 */
#include "engine/gui/UiText.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/gui/TextRasterizer.h"
#include "engine/gui/UiLayout.h"

namespace engine {

std::shared_ptr<const Image> UiText::image() { return ImageFor(UiLayout::PlacementOf(gameObject()).canvasScale); }

const std::shared_ptr<const Image>& UiText::ImageFor(float canvasScale) {
    const float px = static_cast<float>(fontSize) * canvasScale;
    // A fontSize of 32 at canvas scale 1.5 renders at 48 pixels; results below 1 or not finite
    // become 1.
    const int size = std::isfinite(px) ? std::max(1, static_cast<int>(std::lround(px))) : 1;
    const int column = static_cast<int>(alignment) % 3;
    if (text_ != imageText_ || size != imageSize_ || column != imageAlign_) {
        image_ = TextRasterizer::Render(text_, size, static_cast<TextRasterizer::Align>(column));
        // The key is stored even when Render returned null, so an empty result is not rendered
        // again each frame.
        imageText_ = text_;
        imageSize_ = size;
        imageAlign_ = column;
    }
    return image_;
}

void UiText::AppendQuads(std::vector<UiQuad>& out, const UiPlacement& p) {
    const auto& img = ImageFor(p.canvasScale);
    if (!img || img->width <= 0 || img->height <= 0) return;
    // Transform scale stretches the finished image and is not part of the key, so animating it
    // causes no new rendering.
    const glm::vec2 size = glm::vec2(static_cast<float>(img->width), static_cast<float>(img->height)) *
                           glm::abs(p.scale);
    if (size.x <= 0.0f || size.y <= 0.0f) return;
    // Alignments run in rows of three: MiddleRight is 5, so column 2 and row 1.
    const int column = static_cast<int>(alignment) % 3;
    const int row = static_cast<int>(alignment) / 3;
    const glm::vec4 r = p.rect;
    UiQuad q;
    q.rect.x = column == 0 ? r.x : column == 1 ? r.x + (r.z - size.x) * 0.5f : r.x + r.z - size.x;
    q.rect.y = row == 0 ? r.y : row == 1 ? r.y + (r.w - size.y) * 0.5f : r.y + r.w - size.y;
    q.rect.x = std::round(q.rect.x);  // whole pixels keep the glyphs sharp
    q.rect.y = std::round(q.rect.y);
    q.rect.z = size.x;
    q.rect.w = size.y;
    q.color = color;
    q.image = img;
    out.push_back(q);
}

}  // namespace engine
