#pragma once
#include "engine/core/Component.h"

class Head;

// What the head asks of a prop that catches it (the PropAntiGravity bubble):
// take the head along. The head hands itself over when it enters the prop's
// trigger, which is tagged "Prop".
class HeadCatcher : public engine::Component {
public:
    virtual void StartMovingUp(Head& target) = 0;
};
