/*
 * Looks up the current input system on every call and forwards the question to it, so nothing is
 * cached here and a system created or destroyed between calls is noticed at once.
 */
#include "engine/input/Input.h"

#include "engine/input/InputSystem.h"

namespace engine {

glm::vec2 Input::pointerPosition() {
    InputSystem* s = InputSystem::Current();
    return s ? s->pointerPosition() : glm::vec2(0.0f);
}

glm::vec2 Input::fingerPosition(int index) {
    InputSystem* s = InputSystem::Current();
    return s ? s->fingerPosition(index) : glm::vec2(0.0f);
}

bool Input::IsPointerDown() {
    InputSystem* s = InputSystem::Current();
    // This is the state after the frame's events: a finger that goes down and up within one frame
    // reads false here, while WasPointerPressed and WasPointerReleased both read true.
    return s && s->pointerDown();
}

bool Input::WasPointerPressed() {
    InputSystem* s = InputSystem::Current();
    return s && s->pointerPressedThisFrame();
}

bool Input::WasPointerReleased() {
    InputSystem* s = InputSystem::Current();
    return s && s->pointerReleasedThisFrame();
}

bool Input::GetKeyDown(Key key) {
    InputSystem* s = InputSystem::Current();
    return s && s->keyDownThisFrame(key);
}

bool Input::LostFocus() {
    InputSystem* s = InputSystem::Current();
    return s && s->focusLostThisFrame();
}

float Input::GetAxis(std::string_view name) {
    InputSystem* s = InputSystem::Current();
    return s ? s->axis(name) : 0.0f;
}

}  // namespace engine
