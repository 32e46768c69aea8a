#include "engine/core/Time.h"

#include <utility>

#include "engine/core/Runtime.h"

namespace engine {
namespace {
Runtime::Clock& C() {
    static Runtime::Clock none;
    Runtime* rt = Runtime::Current();
    return rt ? rt->clock() : none;
}
struct ScreenState {
    int width = 540;
    int height = 960;
    int refresh = 60;
};
ScreenState& S() {
    static ScreenState s;
    return s;
}
}  // namespace

double Time::time() { return C().inFixedStep ? C().fixedTime : C().time; }
double Time::unscaledTime() { return C().unscaledTime; }
float Time::deltaTime() { return C().inFixedStep ? C().fixedDeltaTime : C().deltaTime; }
float Time::unscaledDeltaTime() { return C().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return C().fixedDeltaTime; }
void Time::SetFixedDeltaTime(float s) {
    if (s > 0.0f) C().fixedDeltaTime = s;
}
float Time::timeScale() { return C().timeScale; }
void Time::SetTimeScale(float s) { C().timeScale = s < 0.0f ? 0.0f : s; }
uint64_t Time::frameCount() { return C().frameCount; }
int Time::targetFrameRate() { return C().targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { C().targetFrameRate = fps; }

int Screen::width() { return S().width; }
int Screen::height() { return S().height; }
int Screen::refreshRate() { return S().refresh; }
void Screen::Set(int w, int h, int r) { S() = {w, h, r}; }

namespace {
bool& FullScreenToggle() {
    static bool requested = false;
    return requested;
}
}  // namespace

void Screen::RequestFullScreenToggle() { FullScreenToggle() = true; }

bool Screen::TakeFullScreenToggle() { return std::exchange(FullScreenToggle(), false); }

}  // namespace engine
