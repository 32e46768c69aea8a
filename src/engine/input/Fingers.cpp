/*
 * Relays finger presses and lifts through two process-wide signals, and passes Active and Claim on
 * to the input system current at the time of the call, if there is one.
 */
#include "engine/input/Fingers.h"

#include "engine/input/InputSystem.h"

namespace engine {
namespace {
Signal<const Finger&>& DownList() {
    // Built on first use, so subscribing works whatever order static objects are set up in.
    static Signal<const Finger&> list("finger down");
    return list;
}
Signal<const Finger&>& UpList() {
    static Signal<const Finger&> list("finger up");
    return list;
}
}  // namespace

Subscription Fingers::AddFingerDown(Callback callback) { return DownList().Connect(std::move(callback)); }
Subscription Fingers::AddFingerUp(Callback callback) { return UpList().Connect(std::move(callback)); }

std::vector<Finger> Fingers::Active() {
    InputSystem* input = InputSystem::Current();
    // The caller gets a copy, so changing it leaves the input system's own fingers alone.
    return input ? input->fingers() : std::vector<Finger>{};
}

void Fingers::Claim(int index) {
    if (InputSystem* input = InputSystem::Current()) input->Claim(index);
}

void Fingers::RaiseDown(const Finger& finger) { DownList().Emit(finger); }
void Fingers::RaiseUp(const Finger& finger) { UpList().Emit(finger); }
size_t Fingers::listenerCount() { return DownList().size() + UpList().size(); }

}  // namespace engine
