/*
 * Captures the start rotation in Begin as both quaternion and angles, then blends one of the two
 * in Apply. From 0 to 270 degrees about one axis, Euler mode is at 135 halfway, while slerp is at
 * -45.
 */
#include "engine/tween/RotateTween.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

RotateTween::RotateTween(ObjectRef target, const glm::vec3& euler, RotateMode mode, bool local)
    : euler_(euler), mode_(mode), local_(local) {
    this->target = target;
}

bool RotateTween::Begin() {
    GameObject* o = target.get();
    if (!o) return false;
    fromQ_ = local_ ? o->transform().localRotation() : o->transform().rotation();
    fromE_ = QuatToEuler(fromQ_);
    toE_ = relative ? fromE_ + euler_ : euler_;
    toQ_ = EulerToQuat(toE_);
    return true;
}

void RotateTween::Apply(double eased) {
    GameObject* o = target.get();
    if (!o) return;
    const float e = static_cast<float>(eased);
    glm::quat q;
    if (mode_ == RotateMode::Euler) {
        glm::vec3 angles = eased == 1.0 ? toE_ : fromE_ + (toE_ - fromE_) * e;
        if (snapping) angles = glm::round(angles);
        // The unsnapped start uses the stored quaternion, avoiding a round trip through angles.
        q = eased == 0.0 && !snapping ? fromQ_ : EulerToQuat(angles);
    } else {
        // Both ends return the stored quaternions exactly.
        q = eased == 1.0 ? toQ_ : eased == 0.0 ? fromQ_ : glm::slerp(fromQ_, toQ_, e);
        if (snapping) q = EulerToQuat(glm::round(QuatToEuler(q)));
    }
    if (local_)
        o->transform().SetLocalRotation(q);
    else
        o->transform().SetRotation(q);
}

}  // namespace engine
