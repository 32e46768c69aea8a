#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

// Euler angles in degrees, applied about z, then x, then y.
glm::quat EulerToQuat(const glm::vec3& degrees);
// The inverse of EulerToQuat; each angle in [0, 360).
glm::vec3 QuatToEuler(const glm::quat& rotation);

// Position, rotation and scale of a scene object relative to its parent.
// World values are derived from the parent chain when asked for.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *owner_; }

    const glm::vec3& localPosition() const { return localPosition_; }
    const glm::quat& localRotation() const { return localRotation_; }
    const glm::vec3& localScale() const { return localScale_; }
    void SetLocalPosition(const glm::vec3& p) { localPosition_ = p; Touch(); }
    void SetLocalRotation(const glm::quat& q) { localRotation_ = glm::normalize(q); Touch(); }
    void SetLocalScale(const glm::vec3& s) { localScale_ = s; Touch(); }
    glm::vec3 localEulerAngles() const { return QuatToEuler(localRotation_); }
    void SetLocalEulerAngles(const glm::vec3& e) { SetLocalRotation(EulerToQuat(e)); }

    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 eulerAngles() const { return QuatToEuler(rotation()); }
    glm::vec3 lossyScale() const;
    void SetPosition(const glm::vec3& world);
    void SetRotation(const glm::quat& world);
    void SetEulerAngles(const glm::vec3& e) { SetRotation(EulerToQuat(e)); }
    // Both at once, the way physics writes a body's pose back.
    void SetPositionAndRotation(const glm::vec3& world, const glm::quat& rotation);

    glm::mat4 localToWorldMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const { return rotation() * local; }

    Transform* parent() const { return parent_; }
    // Re-parents; with worldPositionStays the world pose is kept, otherwise the local one.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    size_t childCount() const { return children_.size(); }
    Transform* GetChild(size_t i) const { return children_.at(i); }
    const std::vector<Transform*>& children() const { return children_; }
    size_t GetSiblingIndex() const;
    // Finds a descendant by a slash-separated path of names ("Arm/Hand").
    Transform* Find(std::string_view path) const;
    Transform* root();
    bool IsChildOf(const Transform& ancestor) const;

    // ---- change marks
    // Every change of a local pose, scale or parent marks the transform with
    // the next value of one counter shared by all transforms. An engine layer
    // that mirrors transforms (physics) remembers the counter when it last
    // caught up and then looks only at what was marked since.
    static uint64_t changeCount() { return changes_; }
    // Whether this transform or one of its ancestors (which moves it in the
    // world) changed after the counter read `count`.
    bool ChangedSince(uint64_t count) const {
        for (const Transform* t = this; t; t = t->parent_)
            if (t->changed_ > count) return true;
        return false;
    }
    // Mirrored transforms: a body or a shape follows this one. Changes to a
    // transform with something mirrored in its subtree (itself included) are
    // also counted in mirroredChangeCount(), so that the mirror can tell in one
    // comparison that nothing of its own moved.
    void AddMirror() { AdjustMirrors(1); }
    void RemoveMirror() { AdjustMirrors(-1); }
    int mirroredInSubtree() const { return mirrors_; }
    static uint64_t mirroredChangeCount() { return mirroredChanges_; }

private:
    friend class GameObject;
    friend class Runtime;
    void Touch() {
        changed_ = ++changes_;
        if (mirrors_ > 0) ++mirroredChanges_;
    }
    // Adds `n` mirrors to this transform and each ancestor.
    void AdjustMirrors(int n) {
        for (Transform* t = this; t; t = t->parent_) t->mirrors_ += n;
    }
    // Leaves the parent's child list (the object is going away).
    void Unlink();

    inline static uint64_t changes_ = 0;
    inline static uint64_t mirroredChanges_ = 0;

    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    uint64_t changed_ = 0;  // the change counter at its last change
    int mirrors_ = 0;       // mirrored transforms in its subtree, itself included
};

}  // namespace engine
