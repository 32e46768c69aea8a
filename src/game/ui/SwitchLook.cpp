/*
 * Switches the first two children of an object in opposition, skipping a child that is not there.
 */
#include "ui/SwitchLook.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

void SwitchLook::Show(const engine::GameObject& switchObject, bool on) {
    const engine::Transform& t = switchObject.transform();
    if (t.childCount() > 0) t.GetChild(0)->gameObject().SetActive(on);
    if (t.childCount() > 1) t.GetChild(1)->gameObject().SetActive(!on);
}
