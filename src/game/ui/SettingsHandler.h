#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Signal.h"
#include "engine/core/Ref.h"

namespace engine {
struct Finger;
}

// The settings panel: its entries are the direct children of its object,
// hidden at creation and shown or hidden together by OnClick (the settings
// button). A touch on the playfield while the panel is open closes it; the
// touch itself goes on to the rest of the game.
class SettingsHandler : public engine::Component {
public:
    bool isSettingsOpen = false;
    std::vector<engine::ObjectRef> childList;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void OnClick();

    template <class F>
    static void Reflect(F&) {}

private:
    void OnFingerDown(const engine::Finger& finger);
    engine::Subscription fingerDown_;
};
