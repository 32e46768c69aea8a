/*
 * Gives static access to the current runtime's clock and to screen values shared by the whole
 * process. Time looks the clock up on every call, so its answers follow whichever runtime is
 * current. Screen values live in function-local statics and do not depend on a runtime.
 */
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Runtime.h"

namespace engine {
namespace {
// With no current runtime, reads and writes go to one shared fallback clock instead of failing.
Runtime::Clock& C() {
    static Runtime::Clock none;
    Runtime* rt = Runtime::Current();
    return rt ? rt->clock() : none;
}
struct ScreenState {
    int width = 540;
    int height = 960;
    int refresh = 60;
    glm::vec4 safeArea{0.0f};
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
    // Zero, negative and NaN steps are ignored and the old one stays.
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
void Screen::Set(int w, int h, int r) {
    S().width = w;
    S().height = h;
    S().refresh = r;
}
glm::vec4 Screen::safeArea() { return S().safeArea; }
void Screen::SetSafeArea(const glm::vec4& insets) {
    glm::vec4 clean = insets;
    // std::max alone would let a NaN or an infinity through.
    for (int i = 0; i < 4; ++i) clean[i] = std::isfinite(clean[i]) ? std::max(clean[i], 0.0f) : 0.0f;
    S().safeArea = clean;
}
glm::vec4 Screen::safeRect() {
    const float w = static_cast<float>(std::max(width(), 1));
    const float h = static_cast<float>(std::max(height(), 1));
    const glm::vec4 in = S().safeArea;
    // On 540 x 960 with left 20, right 30 and top 40 this gives 20, 40, 490, 920. A left inset of
    // 600 is held at 539, leaving one pixel.
    const float left = std::min(in.z, w - 1.0f);
    const float top = std::min(in.x, h - 1.0f);
    return {left, top, std::max(w - left - in.w, 1.0f), std::max(h - top - in.y, 1.0f)};
}

namespace {
bool& FullScreenToggle() {
    static bool requested = false;
    return requested;
}
}  // namespace

void Screen::RequestFullScreenToggle() { FullScreenToggle() = true; }

// Reads and clears together, so several requests before one take count as a single toggle.
bool Screen::TakeFullScreenToggle() { return std::exchange(FullScreenToggle(), false); }

}  // namespace engine
