#pragma once
#include "engine/core/GameObject.h"

namespace engine {

class Transform;

// Copies of live scene objects: a new tree that looks like the original as it
// is now, not as its template was. Every registered component comes across
// with the current values of its fields, written and read back through the
// registry, plus the live state its type copies itself (CopyLiveState: a
// body's velocity, a mesh handed over in code, a hinge's reference angle).
// References to objects and components inside the copied tree point at the
// copy's counterparts; references to anything outside it keep pointing at the
// same object (a hinge of the copy joins the same anchor as the original's).
class LiveCopy {
public:
    // Under parent, with the original's name, tag, layer, active flag, local
    // pose, enabled flags, components and children (objects and components
    // already destroyed are left out; the original itself must not be). A
    // copy at the top of the scene of an object that survives scene loads
    // survives them too. The copy wakes as a template instance
    // does (Awake, OnEnable), then takes the live state. A component of a
    // type that is not registered cannot be copied: it is left out, with a
    // warning in the log.
    // A field that does not read back what it wrote is a bug of its type:
    // the DataError naming the field goes to the caller, and nothing of the
    // copy stays in the scene.
    static GameObject* Clone(GameObject& source, Transform* parent);
    // Next to the original: under the same parent.
    static GameObject* Clone(GameObject& source) { return Clone(source, source.transform().parent()); }

private:
    struct State;
    // Builds the copy of `from` and its children without waking it.
    static GameObject* CopyTree(State& s, const GameObject& from, Transform* parent);
};

}  // namespace engine
