#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"

// A button that puts a card or panel away: m_Target goes inactive when the
// UiButton on the same object is pressed.
class CloseButton : public engine::Component {
public:
    engine::ObjectRef m_Target;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    template <class F>
    static void Reflect(F& f) {
        f("m_Target", &CloseButton::m_Target);
    }

private:
    void Listen();
    engine::Subscription click_;
};
