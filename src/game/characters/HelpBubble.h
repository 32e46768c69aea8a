#pragma once
#include "engine/core/Component.h"

// What the head asks of its help bubble (the HelpBlob that rides along with
// it): pop up, because the head has rolled into a no-win zone.
class HelpBubble : public engine::Component {
public:
    virtual void ShowHelp() = 0;
};
