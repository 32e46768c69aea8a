/*
 * Blends one vector property of a scene object from the value it has at the start to a target
 * value. Begin reads the start value and settles the end; Apply computes from those two alone and
 * writes the result. Read and Apply switch on the same property, so a new one needs a case in
 * both.
 */
#include "engine/tween/TransformTween.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

TransformTween::TransformTween(ObjectRef target, Property property, const glm::vec3& to)
    : property_(property), to_(to) {
    this->target = target;
}

glm::vec3 TransformTween::Read(Transform& t) const {
    switch (property_) {
        case Property::Position:
            return t.position();
        case Property::LocalPosition:
            return t.localPosition();
        case Property::LocalScale:
            return t.localScale();
    }
    return {};
}

bool TransformTween::Begin() {
    GameObject* o = target.get();
    if (!o) return false;
    from_ = Read(o->transform());
    // Settled once: a relative 3 from a start of 2 ends at 5, even if the object is moved
    // meanwhile.
    end_ = relative ? from_ + to_ : to_;
    return true;
}

void TransformTween::Apply(double eased) {
    GameObject* o = target.get();
    if (!o) return;
    // The ends are taken as stored, since the blend could miss them by a rounding error.
    glm::vec3 v = eased == 1.0 ? end_ : eased == 0.0 ? from_ : from_ + (end_ - from_) * static_cast<float>(eased);
    if (snapping) v = glm::round(v);
    Transform& t = o->transform();
    switch (property_) {
        case Property::Position:
            t.SetPosition(v);
            break;
        case Property::LocalPosition:
            t.SetLocalPosition(v);
            break;
        case Property::LocalScale:
            t.SetLocalScale(v);
            break;
    }
}

}  // namespace engine
