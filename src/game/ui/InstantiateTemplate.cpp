/*
 * Spawns into whichever runtime is current at the call, as a static function has no scene object
 * to ask for one.
 */
#include "ui/InstantiateTemplate.h"

#include "engine/core/Runtime.h"

engine::GameObject* InstantiateTemplate::instantiate(const engine::TemplateRef& objectTemplate,
                                                     const glm::vec3& position, const glm::quat& rotation) {
    engine::Runtime* rt = engine::Runtime::Current();
    if (!objectTemplate || !rt) return nullptr;
    return objectTemplate->Instantiate(*rt, position, rotation);
}
