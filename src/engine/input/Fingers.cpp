#include "engine/input/Fingers.h"

#include "engine/input/InputSystem.h"
#include "engine/input/ListenerList.h"

namespace engine {
namespace {
ListenerList<const Finger&>& DownList() {
    static ListenerList<const Finger&> list;
    return list;
}
ListenerList<const Finger&>& UpList() {
    static ListenerList<const Finger&> list;
    return list;
}
}  // namespace

int Fingers::AddFingerDown(Callback callback) { return DownList().Add(std::move(callback)); }
int Fingers::AddFingerUp(Callback callback) { return UpList().Add(std::move(callback)); }

void Fingers::Remove(int token) {
    if (token == 0) return;
    if (!DownList().Remove(token)) UpList().Remove(token);
}

std::vector<Finger> Fingers::Active() {
    InputSystem* input = InputSystem::Current();
    return input ? input->fingers() : std::vector<Finger>{};
}

void Fingers::RaiseDown(const Finger& finger) { DownList().Invoke("finger down", finger); }
void Fingers::RaiseUp(const Finger& finger) { UpList().Invoke("finger up", finger); }
size_t Fingers::listenerCount() { return DownList().size() + UpList().size(); }

}  // namespace engine
