#pragma once
#include "engine/core/Component.h"

// Removes a finished effect: its object goes once its particles have played out.
class AutoParticleDestroy : public engine::Component {
public:
    void LateUpdate() override;

private:
    bool seenPlaying_ = false;
};
