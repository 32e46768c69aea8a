#pragma once
#include <cstdint>
#include <glm/glm.hpp>

namespace engine {

// Clock of the running runtime. Game time is scaled by the time scale.
class Time {
public:
    // Seconds of scaled game time since the runtime started (inside a fixed
    // step: the time of that step).
    static double time();
    static double unscaledTime();
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float timeScale();
    static void SetTimeScale(float scale);
    static uint64_t frameCount();
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
};

// The display the game runs on.
class Screen {
public:
    static int width();
    static int height();
    static int refreshRate();
    static void Set(int width, int height, int refreshRate);
    // Game code asks for fullscreen to be toggled; the window runner takes
    // the request once a frame (a headless run drops it).
    static void RequestFullScreenToggle();
    static bool TakeFullScreenToggle();

    // Window pixels along each edge that a notch, rounded corners or a
    // system bar cover: x top, y bottom, z left, w right. Canvases that fit
    // the safe area keep their elements inside what is left, and the level's
    // camera keeps the level there. Negative values count as 0.
    static glm::vec4 safeArea();
    static void SetSafeArea(const glm::vec4& insets);
    // The screen without the safe-area insets, as x, y, width, height in
    // window pixels from the top left; never less than one pixel across.
    static glm::vec4 safeRect();
};

}  // namespace engine
