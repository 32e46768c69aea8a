/*
 * Notes in the promise when a routine is due, by game time or by frame number, as it suspends.
 */
#include "engine/core/Routine.h"

#include "engine/core/Runtime.h"

namespace engine {

std::suspend_always Routine::promise_type::await_transform(WaitForSeconds w) {
    wait = Wait::Seconds;
    const Runtime* rt = Runtime::Current();
    wakeTime = (rt ? rt->clock().time : 0.0) + static_cast<double>(w.seconds);
    return {};
}

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
    wait = Wait::Frame;
    const Runtime* rt = Runtime::Current();
    // Awaited in frame 10, this gives 11; without a current Runtime it gives 1.
    wakeFrame = (rt ? rt->clock().frameCount : 0) + 1;
    return {};
}

}  // namespace engine
