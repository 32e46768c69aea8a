#pragma once
#include <any>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "framework/EventManager.h"

namespace engine {
class Rigidbody;
}

// Holds its prop still until play begins, then lets physics take it.
class NonKinematicAfterTouch : public engine::Component {
public:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnGameStart(const std::any& data);

private:
    engine::Ref<engine::Rigidbody> m_RB;
    engine::Subscription gameStart_;
};
