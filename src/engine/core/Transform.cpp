/*
 * Stores each pose relative to the parent and works out world values by walking up the parent
 * chain on every call. World setters convert through that chain into local values and then call
 * Touch. A link is held on both sides, as parent_ and in the parent's children_, so SetParent and
 * Unlink change the two together and carry the mirror count along.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"

namespace engine {

glm::quat EulerToQuat(const glm::vec3& d) {
    const glm::vec3 r = glm::radians(d);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    // The rightmost factor acts first: z, then x, then y. QuatToEuler assumes this same order.
    return glm::normalize(qy * qx * qz);
}

glm::vec3 QuatToEuler(const glm::quat& q) {
    // R = Ry * Rx * Rz; read the angles back from the rotation matrix, in double:
    // near x = +-90 degrees the float entries lose too much for the folded angles.
    const glm::dmat3 m = glm::mat3_cast(glm::normalize(glm::dquat(q)));
    // glm is column-major: m[col][row]. cos x from the rest of the third column,
    // which stays exact near +-90 degrees where asin does not.
    const double cx = std::sqrt(m[2][0] * m[2][0] + m[2][2] * m[2][2]);
    // cx is never negative, so x lies within -90 to 90 degrees before wrapping. An input of (120,
    // 0, 0) therefore comes back as (60, 180, 180), the same rotation in other angles.
    const double x = std::atan2(-m[2][1], cx);
    double y, z;
    // Nearer to +-90 degrees than this, both arguments of each atan2 below are close to zero and
    // their ratio is only rounding noise.
    if (cx > 1e-6) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold z into y.
        y = std::atan2(-m[0][2], m[0][0]);
        // Here y and z turn about the same axis, so only their combination can be recovered: (90,
        // 30, 10) comes back as (90, 20, 0).
        z = 0.0;
    }
    auto wrap = [](double rad) {
        float deg = static_cast<float>(glm::degrees(rad));
        deg = std::fmod(deg, 360.0f);
        if (deg < 0) deg += 360.0f;
        // A tiny negative angle such as -0.0001 would otherwise read as almost 360; it becomes 0.
        if (deg >= 359.9995f) deg = 0.0f;
        return deg;
    };
    return {wrap(x), wrap(y), wrap(z)};
}

glm::mat4 Transform::localToWorldMatrix() const {
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                      glm::scale(glm::mat4(1.0f), localScale_);
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}

glm::vec3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

glm::quat Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

// Multiplies axis by axis and ignores rotation. Under a parent scaled (2, 1, 1), a child turned 90
// degrees about z still reports 2 on x, though its x axis lies along the parent's y.
glm::vec3 Transform::lossyScale() const {
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    const glm::vec3 inParent = localPosition_ + localRotation_ * (localScale_ * p);
    return parent_ ? parent_->TransformPoint(inParent) : inParent;
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    const glm::vec3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
    glm::vec3 v = glm::inverse(localRotation_) * (inParent - localPosition_);
    // A zero scale flattens its axis and the original coordinate is lost, so 0 is returned in
    // place of an infinity or NaN.
    auto safeDiv = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    return {safeDiv(v.x, localScale_.x), safeDiv(v.y, localScale_.y), safeDiv(v.z, localScale_.z)};
}

void Transform::SetPosition(const glm::vec3& world) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
    Touch();
}

void Transform::SetRotation(const glm::quat& world) {
    // Normalizing keeps rounding errors from building up over repeated sets.
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * world : world);
    Touch();
}

void Transform::SetPositionAndRotation(const glm::vec3& world, const glm::quat& rot) {
    if (parent_) {
        localPosition_ = parent_->InverseTransformPoint(world);
        localRotation_ = glm::normalize(glm::inverse(parent_->rotation()) * rot);
    } else {
        localPosition_ = world;
        localRotation_ = glm::normalize(rot);
    }
    Touch();
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    // Refused or pointless changes return before anything is touched, so OnParentChanged does not
    // run for them.
    if (parent == parent_ || parent == this) return;
    if (parent && parent->IsChildOf(*this)) return;  // would make a cycle
    glm::vec3 pos;
    glm::quat rot;
    glm::vec3 scale;
    // Must be read while the old parent is still linked, since all three depend on it.
    if (worldPositionStays) {
        pos = position();
        rot = rotation();
        scale = lossyScale();
    }
    const int mirrors = mirrors_;
    if (parent_) {
        parent_->AdjustMirrors(-mirrors);
        auto& c = parent_->children_;
        c.erase(std::remove(c.begin(), c.end(), this), c.end());
    }
    parent_ = parent;
    if (parent_) {
        // The child becomes the last sibling under its new parent.
        parent_->children_.push_back(this);
        parent_->AdjustMirrors(mirrors);
    }
    if (worldPositionStays) {
        const glm::vec3 ps = parent_ ? parent_->lossyScale() : glm::vec3(1.0f);
        auto safeDiv = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
        // A world scale of 6 under a parent of scale 2 becomes a local 3; a parent axis of 0 gives
        // 0.
        localScale_ = {safeDiv(scale.x, ps.x), safeDiv(scale.y, ps.y), safeDiv(scale.z, ps.z)};
        // Converts through parent_, so it has to follow the relinking.
        SetPositionAndRotation(pos, rot);
    }
    Touch();
    // Called last, when links and pose are final.
    owner_->OnParentChanged();
}

// Unlike SetParent, this keeps the local values as they are, so the world pose may change, and it
// does not call OnParentChanged.
void Transform::Unlink() {
    if (!parent_) return;
    parent_->AdjustMirrors(-mirrors_);
    auto& c = parent_->children_;
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
    parent_ = nullptr;
}

size_t Transform::GetSiblingIndex() const {
    if (!parent_) return owner_->RootIndex();
    const auto& c = parent_->children_;
    return static_cast<size_t>(std::find(c.begin(), c.end(), this) - c.begin());
}

// Empty parts are skipped, so "/a//b" equals "a/b" and an empty path gives this transform. The
// first child with a matching name is taken without going back: if two are called "a" and only the
// second holds "b", "a/b" gives null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        const Transform* next = nullptr;
        for (Transform* child : current->children_) {
            if (child->owner_->name() == part) {
                next = child;
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
    }
    return const_cast<Transform*>(current);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

// Starts at this transform itself, so a transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

}  // namespace engine
