#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/System.h"
#include "engine/input/Finger.h"
#include "engine/input/InputEvent.h"
#include "engine/input/KeyAxes.h"

namespace engine {

// Applies pointer events at a fixed place in the frame. The window (or an
// input script in a headless run) pushes events as they come; before Update
// of the next frame the system applies them in order, keeps the fingers that
// are down and raises finger-down and finger-up through Fingers. The pointer
// position follows finger 0 (or the mouse), and each finger's position
// follows that finger, as soon as an event is pushed, so the physics steps of
// the frame already see it. One input system at a time;
// the static fronts Input and Fingers read the current one. Key and stick
// events set the "Horizontal" and "Vertical" axes as soon as they are pushed.
// A press belongs to the scene it began in: a finger that went down before a
// scene load is not reported coming up after it, so a tap that loaded a level
// does nothing in it.
class InputSystem : public System {
public:
    InputSystem();
    ~InputSystem() override;
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    static InputSystem* Current();

    void Push(const InputEvent& event);
    // An axis in -1..1 ("Horizontal", "Vertical"), set directly.
    void SetAxis(std::string_view name, float value);
    // The keys and stick behind the two axes.
    const KeyAxes& keyAxes() const { return keyAxes_; }

    void BeforeUpdate() override;
    // Marks a finger that is down as taken by the interface (see Fingers::Claim).
    void Claim(int index);

    // ---- state (read through Input and Fingers)
    glm::vec2 pointerPosition() const { return pointer_; }
    glm::vec2 fingerPosition(int index) const;
    bool pointerDown() const { return fingers_.count(0) != 0; }
    bool pointerPressedThisFrame() const { return pressedThisFrame_; }
    bool pointerReleasedThisFrame() const { return releasedThisFrame_; }
    float axis(std::string_view name) const;
    std::vector<Finger> fingers() const;

private:
    void Apply(const InputEvent& event);
    void ApplyAxes();

    std::vector<InputEvent> queue_;
    std::map<int, Finger> fingers_;
    std::map<std::string, float, std::less<>> axes_;
    KeyAxes keyAxes_;
    glm::vec2 pointer_{0.0f};
    // Where each finger's last pushed event put it (finger 0 is pointer_).
    std::map<int, glm::vec2> pushed_;
    bool pressedThisFrame_ = false;
    bool releasedThisFrame_ = false;
};

}  // namespace engine
