/*
 * Ties a scene object's lifetime, activation and event forwarding together. Construction enters
 * the object in the process-wide handle table and destruction takes it out, after which an
 * ObjectRef to it reads as empty. Changes to the active flag, the parent or the components are
 * stored first and then passed to the Runtime; activation is no longer refreshed once dead_ is
 * set. Collision, trigger and press events are offered to the components in the order they were
 * attached.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Runtime.h"

namespace engine {

// A null object gives the default id, whose generation 0 never resolves.
ObjectRef::ObjectRef(const GameObject* object) : id_(object ? object->handle() : HandleId{}) {}

GameObject::GameObject(Runtime& runtime, std::string name)
    : runtime_(&runtime), name_(std::move(name)), transform_(*this) {
    handle_ = HandleTable::Objects().Add(this);
}

// The ids go before the members are destroyed, so a reference resolved from a component's
// destructor already reads as empty. If an id was removed earlier, the generation check makes this
// removal a no-op.
GameObject::~GameObject() {
    HandleTable::Objects().Remove(handle_);
    for (auto& c : components_) HandleTable::Components().Remove(c->handle_);
}

void GameObject::SetLayer(int layer) {
    // Layers run from 0 to 31: 40 is stored as 31 and -3 as 0. The comparison below uses the
    // clamped value, so asking for 40 on layer 31 touches nothing.
    const int clamped = layer < 0 ? 0 : (layer > 31 ? 31 : layer);
    if (clamped == layer_) return;
    layer_ = clamped;
    // Physics files a shape under its object's layer: it picks the change up
    // with the object's moves.
    transform_.Touch();
}

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (!t->gameObject().activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (active == activeSelf_) return;
    activeSelf_ = active;
    if (!dead_) runtime_->RefreshActivation(*this);
}

GameObject* GameObject::parent() const {
    return transform_.parent() ? &transform_.parent()->gameObject() : nullptr;
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> component) {
    Component* c = component.get();
    // Owner and handle are set before the Runtime hears of the component, so it can already be
    // reached through both.
    c->owner_ = this;
    c->handle_ = HandleTable::Components().Add(static_cast<void*>(c));
    components_.push_back(std::move(component));
    runtime_->OnComponentAttached(*c);
    return c;
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    Component* c = AttachComponent(std::move(component));
    if (!dead_) runtime_->RefreshComponent(*c);
    return c;
}

void GameObject::OnParentChanged() {
    runtime_->OnRootChanged(*this);
    if (!dead_) runtime_->RefreshActivation(*this);
}

size_t GameObject::RootIndex() const { return runtime_->RootIndexOf(*this); }

// The index and the fresh size() keep the loop valid when a hook adds a component and the vector
// reallocates.
#define HEADWAY_SEND(method, hook, arg)                                    \
    for (size_t i = 0; i < components_.size(); ++i) {                     \
        Component* comp = components_[i].get();                           \
        if (comp->isActiveAndEnabled() && comp->Hears(hook)) comp->method(arg); \
    }

void GameObject::SendCollisionEnter(const Collision& c) { HEADWAY_SEND(OnCollisionEnter, Component::kCollisionEnter, c) }
void GameObject::SendCollisionStay(const Collision& c) { HEADWAY_SEND(OnCollisionStay, Component::kCollisionStay, c) }
void GameObject::SendCollisionExit(const Collision& c) { HEADWAY_SEND(OnCollisionExit, Component::kCollisionExit, c) }
void GameObject::SendTriggerEnter(Collider& o) { HEADWAY_SEND(OnTriggerEnter, Component::kTriggerEnter, o) }
void GameObject::SendTriggerStay(Collider& o) { HEADWAY_SEND(OnTriggerStay, Component::kTriggerStay, o) }
void GameObject::SendTriggerExit(Collider& o) { HEADWAY_SEND(OnTriggerExit, Component::kTriggerExit, o) }
void GameObject::SendPressReleasedOverShape() {
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* comp = components_[i].get();
        if (comp->isActiveAndEnabled()) comp->OnPressReleasedOverShape();
    }
}
#undef HEADWAY_SEND

}  // namespace engine
