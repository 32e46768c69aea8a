#pragma once
#include "engine/core/Component.h"
#include "engine/core/Signal.h"
#include "engine/core/Ref.h"

namespace engine {
class UiText;
}

// Shows the player's coin count in the label on its own object and follows
// every change of it while enabled.
class CoinsCount : public engine::Component {
public:
    engine::Ref<engine::UiText> textMesh;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    void OnCoinsUpdated(int coins);

    template <class F>
    static void Reflect(F&) {}

private:
    engine::Subscription coinUpdate_;
};
