#pragma once
#include "engine/core/Component.h"
#include "engine/core/Signal.h"
#include "engine/core/Ref.h"

class SettingsHandler;

// Binds the button on its own object to the settings panel: a press folds the
// panel out or in.
class SettingsButton : public engine::Component {
public:
    engine::Ref<SettingsHandler> m_SettingsHandler;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    template <class F>
    static void Reflect(F& f) {
        f("m_SettingsHandler", &SettingsButton::m_SettingsHandler);
    }

private:
    // The click of the button on this object, heard while enabled.
    void ListenToButton();
    engine::Subscription click_;
};
