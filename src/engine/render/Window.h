#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// The game's window: a portrait, resizable desktop window with a plain 2D
// outline view of the world. Closing it asks the game to quit.
class Window {
public:
    struct Outline {
        std::vector<glm::vec2> points;  // world units
        bool closed = true;
        glm::vec4 color{1.0f};
    };

    Window();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Throws std::runtime_error when no window can be opened.
    void Open(const std::string& title, int width, int height);
    // Handles pending window events; false once the player closed the window.
    bool PumpEvents();
    // Clears to the background, draws the outlines as seen by a camera
    // centred on `center` showing `worldWidth` units across, and presents.
    void Draw(const std::vector<Outline>& outlines, glm::vec2 center, float worldWidth, glm::vec4 background);
    // Seconds since the window opened, from the system clock.
    double Seconds() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
