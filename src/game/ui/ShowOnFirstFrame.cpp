/*
 * Switches on each listed object whose reference resolves at Start.
 */
#include "ui/ShowOnFirstFrame.h"

#include "engine/core/GameObject.h"

void ShowOnFirstFrame::Start() {
    for (const engine::ObjectRef& ref : objects)
        if (engine::GameObject* o = ref.get()) o->SetActive(true);
}
