#pragma once
#include "engine/core/Component.h"

// A goal that a head is brought to: the pickup goes in two steps.
class Goal : public engine::Component {
public:
    virtual void InitiatePickup() = 0;
    virtual void ContinuePickup() = 0;
};
