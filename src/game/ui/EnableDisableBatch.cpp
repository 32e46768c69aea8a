/*
 * Both batch calls share one loop that resolves each reference just before its turn, so an object
 * destroyed by an earlier switch in the same list is passed over.
 */
#include "ui/EnableDisableBatch.h"

#include "engine/core/GameObject.h"

namespace {
void SetAll(const std::vector<engine::ObjectRef>& objects, bool active) {
    for (const engine::ObjectRef& ref : objects)
        if (engine::GameObject* go = ref.get()) go->SetActive(active);
}
}  // namespace

void EnableDisableBatch::enableBatch(const std::vector<engine::ObjectRef>& objects) { SetAll(objects, true); }
void EnableDisableBatch::disableBatch(const std::vector<engine::ObjectRef>& objects) { SetAll(objects, false); }
