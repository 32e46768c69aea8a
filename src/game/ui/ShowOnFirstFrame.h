#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

// Activates the listed objects on its first frame, once the scene load has
// run to its end (the level number is read back and the level built by then).
// Interface parts that read the game's progress when enabled start inactive
// under it.
class ShowOnFirstFrame : public engine::Component {
public:
    std::vector<engine::ObjectRef> objects;

    void Start() override;

    template <class F>
    static void Reflect(F& f) {
        f("objects", &ShowOnFirstFrame::objects);
    }
};
