#include "props/MoveOnPath.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/input/Fingers.h"
#include "engine/tween/Tween.h"

void MoveOnPath::Awake() {
    if (!target) target = gameObject().ref();
}

void MoveOnPath::OnEnable() {
    downToken_ = engine::Fingers::AddFingerDown([this](const engine::Finger&) {
        pathAnimation.SetTimeScale(SLOW_TIME_SCALE);
    });
    upToken_ = engine::Fingers::AddFingerUp([this](const engine::Finger&) { pathAnimation.SetTimeScale(1.0f); });
}

void MoveOnPath::OnDisable() {
    engine::Fingers::Remove(downToken_);
    engine::Fingers::Remove(upToken_);
    downToken_ = upToken_ = 0;
}

void MoveOnPath::Start() {
    engine::GameObject* moved = target.get();
    if (!moved) return;
    path_ = {moved->transform().localPosition()};
    for (const glm::vec3& p : wayPoints)
        if (glm::length(p - path_.back()) > 1e-6f) path_.push_back(p);
    lengths_.assign(path_.size(), 0.0);
    for (size_t i = 1; i < path_.size(); ++i)
        lengths_[i] = lengths_[i - 1] + glm::length(glm::dvec3(path_[i]) - glm::dvec3(path_[i - 1]));
    engine::ObjectRef ref = target;
    pathAnimation = engine::Tween::To(0.0f, 1.0f, duration, [this, ref](float share) {
        if (engine::GameObject* o = ref.get()) o->transform().SetLocalPosition(At(share));
    });
    pathAnimation.SetEase(ease).SetTarget(target);
    if (loop) pathAnimation.SetLoops(LOOP_COUNT, engine::LoopType::Restart);
}

glm::vec3 MoveOnPath::At(double share) const {
    if (path_.size() < 2) return path_.empty() ? glm::vec3(0.0f) : path_.front();
    // Eases that overshoot go on along the first or the last segment.
    const double s = share * lengths_.back();
    size_t i = static_cast<size_t>(std::upper_bound(lengths_.begin(), lengths_.end(), s) - lengths_.begin());
    i = std::clamp<size_t>(i, 1, path_.size() - 1) - 1;
    const double span = lengths_[i + 1] - lengths_[i];
    const double f = span > 0.0 ? (s - lengths_[i]) / span : 0.0;
    return glm::vec3(glm::dvec3(path_[i]) + (glm::dvec3(path_[i + 1]) - glm::dvec3(path_[i])) * f);
}

void MoveOnPath::Pause() { pathAnimation.Pause(); }
