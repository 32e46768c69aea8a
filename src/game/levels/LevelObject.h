#pragma once
#include "engine/core/Component.h"
#include "levels/GameConstant.h"

// Names the kind of a prop template; a marker for level authors.
class LevelObject : public engine::Component {
public:
    GameConstant::PropName PropName = GameConstant::PropName::PlatformBase;

    template <class F>
    static void Reflect(F& f) {
        f("PropName", &LevelObject::PropName);
    }
};
