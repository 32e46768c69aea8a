/*
 * Turns an image component into screen quads: one for a picture, plain rectangle, circle or star,
 * up to nine for a rounded rectangle. Loading by name keeps the name beside the image, while
 * assigning an image directly clears it. Quads go out through AppendClipped, which applies the
 * fill.
 */
#include "engine/gui/UiImage.h"

#include <algorithm>
#include <cmath>

#include "engine/core/DataError.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/gui/ImageAssets.h"
#include "engine/gui/UiShapes.h"

namespace engine {
namespace {

// Cuts a quad at screen x = right, keeping the image's texels in place.
void AppendClipped(std::vector<UiQuad>& out, UiQuad q, float right) {
    if (q.rect.z <= 0.0f || q.rect.w <= 0.0f || q.rect.x >= right) return;
    if (q.rect.x + q.rect.z > right) {
        // A quad at x 100, 200 wide, cut at 150 keeps 0.25 of itself: width 50, and u from 0 to 1
        // becomes 0 to 0.25.
        const float keep = (right - q.rect.x) / q.rect.z;
        q.rect.z = right - q.rect.x;
        q.uv.z = q.uv.x + (q.uv.z - q.uv.x) * keep;
    }
    out.push_back(q);
}

}  // namespace

void UiImage::Awake() {
    // Reflection fills in only the name, so the image is loaded here unless SetImageName already
    // did it.
    if (!imageName_.empty() && !image_) SetImageName(std::string(imageName_));
}

// Clamped on reading too, because reflection writes the field without going through SetFillAmount.
float UiImage::fillAmount() const { return std::isfinite(fillAmount_) ? std::clamp(fillAmount_, 0.0f, 1.0f) : 0.0f; }

void UiImage::SetFillAmount(float amount) { fillAmount_ = std::isfinite(amount) ? std::clamp(amount, 0.0f, 1.0f) : 0.0f; }

void UiImage::SetImage(std::shared_ptr<const Image> image) {
    image_ = std::move(image);
    imageName_.clear();
}

void UiImage::SetImageName(std::string_view name) {
    image_ = nullptr;
    imageName_ = std::string(name);
    if (imageName_.empty()) return;
    try {
        // After a failure the name stays while image_ is null, so a later Awake tries again.
        image_ = ImageAssets::Load(imageName_);
    } catch (const std::exception& e) {
        Log::Error("UiImage on \"" + gameObject().name() + "\": image \"" + imageName_ + "\" not loaded: " + e.what());
    }
}

void UiImage::AppendQuads(std::vector<UiQuad>& out, const UiPlacement& p) {
    const glm::vec4 r = p.rect;
    const float fill = fillAmount();
    if (r.z <= 0.0f || r.w <= 0.0f || fill <= 0.0f) return;
    const float right = r.x + r.z * fill;

    UiQuad q;
    q.rect = r;
    q.color = color;
    if (image_ || shape == Shape::Rectangle) {
        q.image = image_;
        AppendClipped(out, q, right);
        return;
    }
    if (shape == Shape::Star) {
        q.image = UiShapes::Star();
        AppendClipped(out, q, right);
        return;
    }
    q.image = UiShapes::Circle();
    if (shape == Shape::Circle) {
        AppendClipped(out, q, right);
        return;
    }
    // Rounded rectangle: the disc cut in nine, its quarters at the corners and
    // its middle lines stretched along the edges and over the centre.
    const float scale = std::min(std::abs(p.scale.x), std::abs(p.scale.y));
    // A radius of 16 at canvas scale 2 and element scale (1, 0.5) gives 16 pixels; the cap at half
    // of each side keeps opposite corners from overlapping.
    const float radius = std::min({cornerRadius * p.canvasScale * scale, r.z * 0.5f, r.w * 0.5f});
    // The negated test also catches a NaN radius.
    if (!(radius > 0.0f)) {
        q.image = nullptr;
        AppendClipped(out, q, right);
        return;
    }
    const float xs[4] = {r.x, r.x + radius, r.x + r.z - radius, r.x + r.z};
    const float ys[4] = {r.y, r.y + radius, r.y + r.w - radius, r.y + r.w};
    // The repeated 0.5 makes the middle row and column sample one line through the disc's centre,
    // so stretching them shows no curve.
    const float ts[4] = {0.0f, 0.5f, 0.5f, 1.0f};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            UiQuad part = q;
            part.rect = glm::vec4(xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]);
            part.uv = glm::vec4(ts[col], ts[row], ts[col + 1], ts[row + 1]);
            AppendClipped(out, part, right);
        }
}

}  // namespace engine
