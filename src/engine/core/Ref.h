#pragma once
#include <type_traits>

#include "engine/core/Handle.h"

namespace engine {

class GameObject;
class Component;

// A reference to a scene object that reads as empty once the object is destroyed.
class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(std::nullptr_t) {}
    ObjectRef(const GameObject* object);
    GameObject* get() const { return static_cast<GameObject*>(HandleTable::Objects().Get(id_)); }
    GameObject* operator->() const { return get(); }
    GameObject& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const ObjectRef& o) const { return get() == o.get(); }
    HandleId id() const { return id_; }

private:
    HandleId id_;
};

// A reference to a component of type T; empty once the component or its object
// is destroyed. Two empty references compare equal.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const T* component);
    template <class U>
        requires std::is_base_of_v<T, U>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const {
        return static_cast<T*>(static_cast<Component*>(HandleTable::Components().Get(id_)));
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    template <class U>
    bool operator==(const Ref<U>& o) const {
        return static_cast<const void*>(static_cast<const Component*>(get())) ==
               static_cast<const void*>(static_cast<const Component*>(o.get()));
    }
    bool operator==(const T* p) const { return get() == p; }
    HandleId id() const { return id_; }

private:
    HandleId id_;
};

}  // namespace engine
