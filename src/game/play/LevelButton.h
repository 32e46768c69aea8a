#pragma once
#include <array>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/EnumTraits.h"
#include "engine/core/Signal.h"

// Binds an interface button to one of the level controller's choices.
class LevelButton : public engine::Component {
public:
    enum class Action { Retry, Next, Skip };
    Action action = Action::Retry;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    template <class F>
    static void Reflect(F& f) {
        f("action", &LevelButton::action);
    }

private:
    // The click of the button on this object, heard while enabled.
    void ListenToButton();
    engine::Subscription click_;
};

template <>
struct engine::EnumTraits<LevelButton::Action> {
    static constexpr std::array<std::string_view, 3> names{"Retry", "Next", "Skip"};
};
