/*
 * Take records the local pose, parent and parent matrix; Matches compares them exactly, with no
 * tolerance, and skips the matrix for a root. Callers pass the frame of the Transform's own
 * parent.
 */
#include "engine/physics/PoseStamp.h"

#include "engine/physics/ParentFrame.h"

#include "engine/core/Transform.h"

namespace engine {

void PoseStamp::Take(const Transform& t, const ParentFrame& frame) {
    localPosition_ = t.localPosition();
    localRotation_ = t.localRotation();
    parent_ = t.parent();
    parentMatrix_ = frame.matrix();
}

bool PoseStamp::Matches(const Transform& t, const ParentFrame& frame) const {
    return t.localPosition() == localPosition_ && t.localRotation() == localRotation_ && t.parent() == parent_ &&
           (!parent_ || frame.matrix() == parentMatrix_);
}

}  // namespace engine
