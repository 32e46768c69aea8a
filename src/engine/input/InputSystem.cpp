/*
 * Turns pushed input events into per-frame finger state and axis values. Push updates axes and
 * last known positions at once but queues the finger events; BeforeUpdate then clears the frame's
 * press and release flags and applies the queue in order, calling listeners from inside Apply. The
 * constructor registers the instance as the current one and the destructor withdraws it, which is
 * how Input and Fingers find it.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Assert.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Fingers.h"

namespace engine {
namespace {
InputSystem* g_current = nullptr;
}

InputSystem::InputSystem() {
    HW_ASSERT(!g_current, "one input system at a time: InputSystem::Current() names the one running");
    g_current = this;
}

InputSystem::~InputSystem() {
    if (g_current == this) g_current = nullptr;
}

InputSystem* InputSystem::Current() { return g_current; }

void InputSystem::Push(const InputEvent& event) {
    if (event.type == InputEvent::Type::Key || event.type == InputEvent::Type::Stick) {
        if (event.type == InputEvent::Type::Key)
            keyAxes_.SetKey(event.key, event.held);
        else
            keyAxes_.SetStick(event.stick);
        ApplyAxes();
        return;
    }
    queue_.push_back(event);
    if (event.finger == 0)
        pointer_ = event.screen;
    else
        pushed_[event.finger] = event.screen;
}

glm::vec2 InputSystem::fingerPosition(int index) const {
    if (index == 0) return pointer_;
    auto it = pushed_.find(index);
    return it == pushed_.end() ? glm::vec2(0.0f) : it->second;
}

void InputSystem::SetAxis(std::string_view name, float value) {
    // std::clamp would let NaN through, so non-finite values become 0 first; infinity therefore
    // also gives 0, not 1.
    if (!std::isfinite(value)) value = 0.0f;
    value = std::clamp(value, -1.0f, 1.0f);
    auto it = axes_.find(name);
    if (it == axes_.end())
        axes_.emplace(std::string(name), value);
    else
        it->second = value;
}

void InputSystem::ApplyAxes() {
    SetAxis("Horizontal", keyAxes_.horizontal());
    SetAxis("Vertical", keyAxes_.vertical());
}

float InputSystem::axis(std::string_view name) const {
    auto it = axes_.find(name);
    return it == axes_.end() ? 0.0f : it->second;
}

std::vector<Finger> InputSystem::fingers() const {
    std::vector<Finger> out;
    out.reserve(fingers_.size());
    for (auto& [index, f] : fingers_) out.push_back(f);
    return out;
}

void InputSystem::BeforeUpdate() {
    pressedThisFrame_ = false;
    releasedThisFrame_ = false;
    // Events pushed by the callbacks below wait for the next frame.
    std::vector<InputEvent> events;
    // The swap leaves queue_ empty and the loop on its own vector, so a callback that pushes
    // cannot invalidate the iteration.
    events.swap(queue_);
    for (const InputEvent& e : events) Apply(e);
}

void InputSystem::Claim(int index) {
    if (auto it = fingers_.find(index); it != fingers_.end()) it->second.claimed = true;
}

void InputSystem::Apply(const InputEvent& e) {
    auto it = fingers_.find(e.finger);
    switch (e.type) {
    case InputEvent::Type::Down: {
        if (it != fingers_.end()) {  // a repeated down moves the finger
            it->second.screenPosition = e.screen;
            return;
        }
        Finger f;
        f.index = e.finger;
        f.screenPosition = e.screen;
        f.startScreenPosition = e.screen;
        f.downTime = Time::unscaledTime();
        f.fromMouse = e.fromMouse;
        if (Runtime* rt = Runtime::Current()) f.scene = rt->sceneInstance();
        f.pressedOverGui = Finger::IsOverGuiAt(e.screen);
        // Stored before the listeners run, so one of them can Claim this press and the later up
        // event carries the flag.
        fingers_.emplace(e.finger, f);
        if (e.finger == 0) pressedThisFrame_ = true;
        Fingers::RaiseDown(f);
        return;
    }
    case InputEvent::Type::Move:
        // A move of a finger that is not down changes nothing here; Push has already recorded its
        // position.
        if (it != fingers_.end()) it->second.screenPosition = e.screen;
        return;
    case InputEvent::Type::Up: {
        if (it == fingers_.end()) return;
        // Copied because erase destroys the stored finger. Erasing before the callback means that
        // listeners asking for the fingers down no longer find this one.
        Finger f = it->second;
        f.screenPosition = e.screen;
        fingers_.erase(it);
        // Set before the scene check, so polling sees the release even when the listeners are not
        // told.
        if (e.finger == 0) releasedThisFrame_ = true;
        // Pressed in a scene that has since been replaced: nothing here heard it go down.
        if (Runtime* rt = Runtime::Current(); rt && f.scene != rt->sceneInstance()) return;
        Fingers::RaiseUp(f);
        return;
    }
    case InputEvent::Type::Key:
    case InputEvent::Type::Stick:
        return;  // applied when pushed
    }
}

}  // namespace engine
