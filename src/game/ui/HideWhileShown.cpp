/*
 * Switches off only the listed objects whose own active flag is set and remembers just those, so
 * an object that was already hidden is not brought up when this one goes.
 */
#include "ui/HideWhileShown.h"

#include "engine/core/GameObject.h"

void HideWhileShown::OnEnable() {
    m_Hidden.clear();
    for (const engine::ObjectRef& ref : objects) {
        engine::GameObject* o = ref.get();
        if (!o || !o->activeSelf()) continue;
        o->SetActive(false);
        m_Hidden.push_back(ref);
    }
}

void HideWhileShown::OnDisable() {
    // Torn down with the scene: nothing to give back.
    if (gameObject().IsDestroyed()) {
        m_Hidden.clear();
        return;
    }
    for (const engine::ObjectRef& ref : m_Hidden)
        if (engine::GameObject* o = ref.get(); o && !o->IsDestroyed()) o->SetActive(true);
    m_Hidden.clear();
}
