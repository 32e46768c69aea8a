/*
 * Blends from a given start to an end that Begin settles, adding the start when the tween is
 * relative, and hands each result to the setter.
 */
#include "engine/tween/ValueTween.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"

namespace engine {

ValueTween::ValueTween(const glm::vec4& from, const glm::vec4& to, Setter setter)
    : from_(from), to_(to), setter_(std::move(setter)) {}

bool ValueTween::Begin() {
    end_ = relative ? from_ + to_ : to_;
    return true;
}

void ValueTween::Apply(double eased) {
    // Both ends are taken as stored instead of blended, so float rounding cannot leave the last
    // value slightly off.
    glm::vec4 v = eased == 1.0 ? end_ : eased == 0.0 ? from_ : from_ + (end_ - from_) * static_cast<float>(eased);
    if (snapping) v = glm::round(v);
    if (!setter_) return;
    try {
        setter_(v);
    } catch (const std::exception& e) {
        Log::Error(std::string("tween setter: ") + e.what());
    }
}

}  // namespace engine
