#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

class Runtime;

// A scene object: name, tag, layer, active flag, transform and components.
// Created and destroyed through the Runtime; code keeps ObjectRef, never a
// pointer, across frames.
class GameObject {
public:
    GameObject(Runtime& runtime, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    Runtime& runtime() const { return *runtime_; }
    HandleId handle() const { return handle_; }
    ObjectRef ref() const { return ObjectRef(this); }

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    GameObject* parent() const;

    // True from Destroy until the end of the frame, when the object goes away.
    bool IsDestroyed() const { return destroyed_; }
    // Survives scene loads (applies to the object's root).
    bool survivesLoads() const { return survivesLoads_; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        return static_cast<T*>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    // Adds and brings to life (Awake, OnEnable) when the object is active.
    Component* AddComponent(std::unique_ptr<Component> component);
    // Adds without running hooks; the loader wakes a whole tree at once.
    Component* AttachComponent(std::unique_ptr<Component> component);

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
        return out;
    }
    // On this object or its nearest ancestor that has one.
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent())
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    // On this object and its descendants, in hierarchy order.
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        auto all = GetComponentsInChildren<T>(includeInactive);
        return all.empty() ? nullptr : all.front();
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Forwarded by physics after each step to every live component.
    void SendCollisionEnter(const Collision& c);
    void SendCollisionStay(const Collision& c);
    void SendCollisionExit(const Collision& c);
    void SendTriggerEnter(Collider& other);
    void SendTriggerStay(Collider& other);
    void SendTriggerExit(Collider& other);
    // Forwarded by the shape-press system to every live component.
    void SendPressReleasedOverShape();

private:
    friend class Runtime;
    friend class Transform;
    friend struct NodeSpec;
    friend class LiveCopy;
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
        for (Transform* child : transform_.children()) child->gameObject().CollectInChildren(out, includeInactive);
    }
    void OnParentChanged();
    size_t RootIndex() const;

    Runtime* runtime_;
    HandleId handle_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool destroyed_ = false;
    bool survivesLoads_ = false;
    bool dead_ = false;  // hooks have run, handles are gone
    int scene_ = 0;  // scene instance the object belongs to
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
