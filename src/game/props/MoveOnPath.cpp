#include "props/MoveOnPath.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/input/Fingers.h"
#include "engine/physics/Rigidbody.h"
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
        engine::GameObject* o = ref.get();
        if (!o) return;
        const glm::vec3 local = At(share);
        // A kinematic platform goes there in the next physics step, with the
        // speed of the move, so that what rides on it is carried along instead
        // of sliding off a platform that jumps from place to place.
        engine::Rigidbody* rb = o->GetComponent<engine::Rigidbody>();
        if (rb && rb->isKinematic() && rb->hasBody()) {
            const engine::Transform* parent = o->transform().parent();
            rb->MovePosition(parent ? parent->TransformPoint(local) : local);
        } else {
            o->transform().SetLocalPosition(local);
        }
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
