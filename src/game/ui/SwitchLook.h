#pragma once

namespace engine {
class GameObject;
}

// The two looks of an on/off switch: child 0 of its object shows "on",
// child 1 shows "off"; exactly one of them is active.
class SwitchLook {
public:
    static void Show(const engine::GameObject& switchObject, bool on);
};
