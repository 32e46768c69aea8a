#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class HeadlessBody;

// A part of a body that kills the body when a rock hits it, with a burst of
// rock dust and a camera shake.
class HeadlessBodyCollider : public engine::Component {
public:
    void Start() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    engine::Ref<HeadlessBody> m_HeadlessBody;
    bool m_HandledDead = false;
};
