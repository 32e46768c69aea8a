/*
 * Keeps track of what is held down and appends one InputEvent to the caller's list for each
 * accepted report. The mouse is a single flag with its last position, while touches are entries
 * keyed by the system's id. A down opens a press, and moves and ups without one are dropped, so
 * each Up follows its Down. ReleaseAll closes whatever is still open, using the stored positions.
 */
#include "engine/input/PointerTranslator.h"

#include <algorithm>

namespace engine {
namespace {
InputEvent Event(InputEvent::Type type, int finger, glm::vec2 at, bool fromMouse) {
    InputEvent e;
    e.type = type;
    e.finger = finger;
    e.screen = at;
    e.fromMouse = fromMouse;
    return e;
}
}  // namespace

void PointerTranslator::MouseDown(glm::vec2 pixels, std::vector<InputEvent>& out) {
    if (mouseHeld_) return;
    mouseHeld_ = true;
    mouseLast_ = pixels;
    out.push_back(Event(InputEvent::Type::Down, 0, pixels, true));
}

void PointerTranslator::MouseMove(glm::vec2 pixels, std::vector<InputEvent>& out) {
    if (!mouseHeld_) return;
    mouseLast_ = pixels;
    out.push_back(Event(InputEvent::Type::Move, 0, pixels, true));
}

void PointerTranslator::MouseUp(glm::vec2 pixels, std::vector<InputEvent>& out) {
    if (!mouseHeld_) return;
    mouseHeld_ = false;
    mouseLast_ = pixels;
    out.push_back(Event(InputEvent::Type::Up, 0, pixels, true));
}

// The pointer is good only until touches_ next grows or shrinks. Null means the id is not down.
PointerTranslator::Touch* PointerTranslator::FindTouch(int64_t id) {
    for (Touch& t : touches_)
        if (t.id == id) return &t;
    return nullptr;
}

void PointerTranslator::FingerDown(int64_t id, glm::vec2 normalised, glm::vec2 windowSize, std::vector<InputEvent>& out) {
    const glm::vec2 at = normalised * windowSize;
    if (Touch* t = FindTouch(id)) {  // a second down without an up: treat as a move
        t->last = at;
        out.push_back(Event(InputEvent::Type::Move, t->finger, at, false));
        return;
    }
    // Lowest free number: with fingers 0 and 2 held, the next touch becomes 1.
    int finger = 0;
    while (std::any_of(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.finger == finger; })) ++finger;
    touches_.push_back({id, finger, at});
    out.push_back(Event(InputEvent::Type::Down, finger, at, false));
}

void PointerTranslator::FingerMove(int64_t id, glm::vec2 normalised, glm::vec2 windowSize, std::vector<InputEvent>& out) {
    Touch* t = FindTouch(id);
    if (!t) return;
    t->last = normalised * windowSize;
    out.push_back(Event(InputEvent::Type::Move, t->finger, t->last, false));
}

void PointerTranslator::FingerUp(int64_t id, glm::vec2 normalised, glm::vec2 windowSize, std::vector<InputEvent>& out) {
    Touch* t = FindTouch(id);
    if (!t) return;
    // The event must be made before the erase, since t points into touches_.
    out.push_back(Event(InputEvent::Type::Up, t->finger, normalised * windowSize, false));
    touches_.erase(touches_.begin() + (t - touches_.data()));
}

void PointerTranslator::ReleaseAll(std::vector<InputEvent>& out) {
    // MouseUp also clears mouseHeld_, so a real release arriving later is ignored. Late finger ups
    // are ignored too, because their ids are gone.
    if (mouseHeld_) MouseUp(mouseLast_, out);
    for (const Touch& t : touches_) out.push_back(Event(InputEvent::Type::Up, t.finger, t.last, false));
    touches_.clear();
}

}  // namespace engine
