/*
 * Builds one looping sequence of two scale tweens, played one after the other, so a cycle lasts
 * scaleUpTime plus scaleDownTime, 1 second by default.
 */
#include "props/Pulse.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"

void Pulse::Start() {
    const engine::ObjectRef self = gameObject().ref();
    sequence_ = engine::Tween::NewSequence();
    sequence_.Append(engine::Tween::Scale(self, glm::vec3(scaleUpTo, 0.0f), scaleUpTime))
        .Append(engine::Tween::Scale(self, glm::vec3(scaleDownTo, 0.0f), scaleDownTime))
        .SetLoops(LOOP_COUNT, engine::LoopType::Restart)
        .SetTarget(self);
}
