#pragma once
#include <cstdint>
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

    // The frame and report hooks a class may leave as they are. The hook as
    // written here marks its component the first time it is called, and the
    // runtime and the contact reports pass the component by for that hook from
    // then on: a class either overrides a hook or never hears it, so a body's
    // Rigidbody, shapes and joints cost nothing a frame or a contact. (An
    // override that calls the hook below, Component::Update() say, would
    // silence itself: none does.)
    enum Hook : uint16_t {
        kFixedUpdate = 1 << 0,
        kUpdate = 1 << 1,
        kLateUpdate = 1 << 2,
        kCollisionEnter = 1 << 3,
        kCollisionStay = 1 << 4,
        kCollisionExit = 1 << 5,
        kTriggerEnter = 1 << 6,
        kTriggerStay = 1 << 7,
        kTriggerExit = 1 << 8,
    };
    // Whether it may hear one of the hooks (a Hook, or several or-ed): false
    // once each was found left as it is.
    bool Hears(uint16_t hooks) const { return (hooks & ~unheard_) != 0; }
    static constexpr uint16_t kAllHooks = (1 << 9) - 1;
    uint16_t heardHooks() const { return kAllHooks & ~unheard_; }
    // Counts every change of what live components hear (a hook found left as
    // it is, a component coming alive or going): a cache of who hears what is
    // good while it stays the same.
    static uint64_t hearingChanges() { return hearingChanges_; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() { Unheard(kFixedUpdate); }
    virtual void Update() { Unheard(kUpdate); }
    virtual void LateUpdate() { Unheard(kLateUpdate); }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnCollisionEnter(const Collision&) { Unheard(kCollisionEnter); }
    virtual void OnCollisionStay(const Collision&) { Unheard(kCollisionStay); }
    virtual void OnCollisionExit(const Collision&) { Unheard(kCollisionExit); }
    virtual void OnTriggerEnter(Collider&) { Unheard(kTriggerEnter); }
    virtual void OnTriggerStay(Collider&) { Unheard(kTriggerStay); }
    virtual void OnTriggerExit(Collider&) { Unheard(kTriggerExit); }
    // A finger went down on a collision shape of this object and came up over
    // that same shape (see ShapePressSystem): a press used as a button.
    virtual void OnPressReleasedOverShape() {}
    virtual void OnApplicationPause(bool) {}
    virtual void OnApplicationQuit() {}

private:
    void Unheard(Hook hook) {
        if (unheard_ & hook) return;
        unheard_ |= hook;
        ++hearingChanges_;
    }
    void SetLive(bool live) {
        live_ = live;
        ++hearingChanges_;
    }
    inline static uint64_t hearingChanges_ = 0;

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
    uint16_t unheard_ = 0;  // hooks found left as they are
};

template <class T>
Ref<T>::Ref(const T* component)
    : id_(component ? static_cast<const Component*>(component)->handle() : HandleId{}) {}

}  // namespace engine
