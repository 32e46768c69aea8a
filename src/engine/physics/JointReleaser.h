#pragma once
#include <box2d/b2_world_callbacks.h>

namespace engine {

// Hears from Box2D about joints and fixtures it destroys along with a body,
// so that no component keeps a pointer to them.
class JointReleaser : public b2DestructionListener {
public:
    void SayGoodbye(b2Joint* joint) override;
    void SayGoodbye(b2Fixture* fixture) override;
};

}  // namespace engine
