/*
 * Plays a shake as straight lines between random offsets that are worked out once. Begin notes the
 * object's resting pose and fills keys_ from the seed; Apply then finds the two keys around the
 * eased time and blends them. The offset goes to the setter if there is one, otherwise onto the
 * resting pose, never onto the current one, so steps do not add up.
 */
#include "engine/tween/ShakeTween.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <numbers>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenRandom.h"

namespace engine {

ShakeTween::ShakeTween(ObjectRef target, bool rotation, const glm::vec3& strength, int vibrato, float randomness,
                       bool fadeOut, uint64_t seed)
    : TweenState(Ease::Linear),
      rotation_(rotation),
      strength_(strength),
      vibrato_(std::max(1, vibrato)),
      randomness_(std::clamp(randomness, 0.0f, 180.0f)),
      fadeOut_(fadeOut),
      seed_(seed) {
    this->target = target;
}

ShakeTween::ShakeTween(OffsetSetter setter, const glm::vec3& strength, int vibrato, float randomness, bool fadeOut,
                       uint64_t seed)
    : TweenState(Ease::Linear),
      rotation_(false),
      strength_(strength),
      vibrato_(std::max(1, vibrato)),
      randomness_(std::clamp(randomness, 0.0f, 180.0f)),
      fadeOut_(fadeOut),
      seed_(seed),
      setter_(std::move(setter)) {}

bool ShakeTween::Begin() {
    // A setter shake needs no object; without a setter, a missing object makes Begin fail and the
    // tween is killed.
    if (!setter_) {
        GameObject* o = target.get();
        if (!o) return false;
        originPosition_ = o->transform().localPosition();
        originRotation_ = o->transform().localRotation();
    }

    TweenRandom random(seed_);
    // Vibrato 10 over 0.5 s gives 5 steps and so 6 keys, of which the loop fills the inner 4.
    const int shakes = std::max(2, static_cast<int>(std::lround(vibrato_ * duration)));
    keys_.assign(static_cast<size_t>(shakes) + 1, glm::vec3(0.0f));
    double angle = random.Range(0.0, 360.0);
    for (int j = 1; j < shakes; ++j) {
        // With 5 steps the inner keys fade by 0.8, 0.6, 0.4 and 0.2.
        const double fade = fadeOut_ ? static_cast<double>(shakes - j) / shakes : 1.0;
        const double rad = angle * std::numbers::pi / 180.0;
        // Depth swings back and forth too, less the more random the shake.
        const double depth = ((j % 2) ? 1.0 : -1.0) * (1.0 - random.Unit() * randomness_ / 180.0);
        const glm::dvec3 dir(std::cos(rad), std::sin(rad), depth);
        keys_[static_cast<size_t>(j)] = glm::vec3(glm::dvec3(strength_) * dir * fade);
        // Half a turn plus the spread: with randomness 90 the next direction lies 90 to 270
        // degrees further on.
        angle += 180.0 + random.Range(-randomness_, randomness_);
    }
    return true;
}

void ShakeTween::Apply(double eased) {
    if (keys_.size() < 2) return;
    const double steps = static_cast<double>(keys_.size() - 1);
    const double x = std::clamp(eased, 0.0, 1.0) * steps;
    // The cap keeps keys_[i + 1] in range at the very end: with 6 keys, x = 5 gives i = 4 and f =
    // 1.
    const size_t i = std::min(static_cast<size_t>(x), keys_.size() - 2);
    const float f = static_cast<float>(x - static_cast<double>(i));
    glm::vec3 offset = keys_[i] + (keys_[i + 1] - keys_[i]) * f;
    if (eased >= 1.0 || eased <= 0.0) offset = glm::vec3(0.0f);
    if (setter_) {
        try {
            setter_(offset);
        } catch (const std::exception& e) {
            Log::Error(std::string("shake setter: ") + e.what());
        }
        return;
    }
    GameObject* o = target.get();
    if (!o) return;
    Transform& t = o->transform();
    if (rotation_) {
        if (snapping) offset = glm::round(offset);
        // The offset is on the right, so it turns the object about its own resting axes.
        t.SetLocalRotation(originRotation_ * EulerToQuat(offset));
    } else {
        glm::vec3 p = originPosition_ + offset;
        if (snapping) p = glm::round(p);
        t.SetLocalPosition(p);
    }
}

}  // namespace engine
