#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/input/InputEvent.h"

namespace engine {

// Turns the window's mouse and touch reports into InputEvents in window
// pixels (origin top left). The left mouse button is finger 0 with
// fromMouse; the mouse reports moves only while the button is held (a
// hovering pointer is no finger). Touches are numbered from 0, each taking
// the lowest number no other touch holds, and keep it until they lift.
// Mouse events that the system made up from touches must not be passed in.
class PointerTranslator {
public:
    void MouseDown(glm::vec2 pixels, std::vector<InputEvent>& out);
    void MouseMove(glm::vec2 pixels, std::vector<InputEvent>& out);
    void MouseUp(glm::vec2 pixels, std::vector<InputEvent>& out);

    // Touch positions come normalised to 0..1 over the window.
    void FingerDown(int64_t id, glm::vec2 normalised, glm::vec2 windowSize, std::vector<InputEvent>& out);
    void FingerMove(int64_t id, glm::vec2 normalised, glm::vec2 windowSize, std::vector<InputEvent>& out);
    void FingerUp(int64_t id, glm::vec2 normalised, glm::vec2 windowSize, std::vector<InputEvent>& out);

    // Lifts everything still down where it last was (the window lost focus).
    void ReleaseAll(std::vector<InputEvent>& out);

    bool mouseHeld() const { return mouseHeld_; }
    size_t touchCount() const { return touches_.size(); }

private:
    struct Touch {
        int64_t id;
        int finger;
        glm::vec2 last;
    };
    Touch* FindTouch(int64_t id);

    bool mouseHeld_ = false;
    glm::vec2 mouseLast_{0.0f};
    std::vector<Touch> touches_;
};

}  // namespace engine
