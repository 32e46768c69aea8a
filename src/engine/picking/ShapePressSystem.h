#pragma once
#include <map>

#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/core/System.h"

namespace engine {

class Collider;
struct Finger;

// Presses on scene objects' collision shapes. When a finger goes down, the
// shape nearest along the main camera's ray through it (trigger shapes too)
// is remembered for that finger; when the finger comes up over that same
// shape, every live component of the shape's object hears
// OnPressReleasedOverShape, once. A finger that goes down over the interface
// presses no shape; one that comes up over another shape, or over none,
// presses nothing. The app creates one and adds it to the runtime.
class ShapePressSystem : public System {
public:
    ShapePressSystem();
    ~ShapePressSystem() override;
    ShapePressSystem(const ShapePressSystem&) = delete;
    ShapePressSystem& operator=(const ShapePressSystem&) = delete;

    void OnRuntimeDestroyed() override { pressed_.clear(); }

private:
    void OnDown(const Finger& finger);
    void OnUp(const Finger& finger);

    std::map<int, Ref<Collider>> pressed_;  // by finger index
    Subscription down_, up_;
};

}  // namespace engine
