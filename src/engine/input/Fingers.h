#pragma once
#include <functional>
#include <vector>

#include "engine/core/Signal.h"
#include "engine/input/Finger.h"

namespace engine {

// Finger events for game code. Components subscribe when enabled and drop
// their subscriptions when disabled. Down and up events fire for every finger, in the
// order the fingers moved, before Update of the frame they arrive in.
// Subscriptions outlive the input system, so a component may subscribe before
// the application has added one.
class Fingers {
public:
    using Callback = std::function<void(const Finger&)>;

    // Heard while the subscription lives.
    static Subscription AddFingerDown(Callback callback);
    static Subscription AddFingerUp(Callback callback);

    // Fingers down now, by index.
    static std::vector<Finger> Active();
    // An interface element takes this press: it is still reported, with
    // `claimed` set, so that game code can leave a tap meant for the
    // interface alone. Lasts until the finger lifts.
    static void Claim(int index);

    // Used by the input system.
    static void RaiseDown(const Finger& finger);
    static void RaiseUp(const Finger& finger);
    static size_t listenerCount();
};

}  // namespace engine
