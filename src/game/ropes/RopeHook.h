#pragma once
#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

// What level building asks of a rope's hook (the HingeRopeHook of a
// RopeHingePoint prop): build the rope down to the head, or to a marker of
// another prop.
class RopeHook : public engine::Component {
public:
    virtual void BuildRope(engine::GameObject* target, engine::GameObject* parent) = 0;
    virtual void SearchForTargetAndBuildRope(engine::GameObject* parentObject, engine::GameObject* parent,
                                             int markerIndex) = 0;
};
