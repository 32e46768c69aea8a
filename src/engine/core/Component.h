#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Handle.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Runtime;
struct Collision;
class Collider;

// A behaviour attached to a scene object. The runtime calls its hooks in the
// frame order of the design: Awake and OnEnable when it comes alive, Start
// before its first frame, then FixedUpdate, Update and LateUpdate, contact and
// trigger reports after each physics step, OnDisable and OnDestroy at the end.
class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Runtime& runtime() const;
    HandleId handle() const { return handle_; }

    // The registered type name ("Rigidbody", "Head"), or the class name.
    std::string TypeName() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Alive: awake, enabled, and its object active in the hierarchy.
    bool isActiveAndEnabled() const { return live_; }

    // Timed routines: run at once up to their first wait. Stopped when this
    // component's object is destroyed or deactivated.
    void StartCoroutine(Routine routine);
    void StopAllCoroutines();
    // Delayed and repeated calls in scaled game time; cancelled with the owner.
    void Invoke(std::function<void()> call, float delay);
    void InvokeRepeating(std::function<void()> call, float delay, float rate);
    void CancelInvoke();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    // A finger went down on a collision shape of this object and came up over
    // that same shape (see ShapePressSystem): a press used as a button.
    virtual void OnPressReleasedOverShape() {}
    virtual void OnApplicationPause(bool) {}
    virtual void OnApplicationQuit() {}

private:
    friend class GameObject;
    friend class Runtime;
    friend struct NodeSpec;
    friend class LiveCopy;
    GameObject* owner_ = nullptr;
    HandleId handle_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;
    bool destroyed_ = false;
};

template <class T>
Ref<T>::Ref(const T* component)
    : id_(component ? static_cast<const Component*>(component)->handle() : HandleId{}) {}

}  // namespace engine
