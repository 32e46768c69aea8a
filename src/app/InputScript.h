#pragma once
#include <filesystem>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/Key.h"

// A scripted player: pointer events and button clicks at given times, read
// from a JSON list of events. A "stroke" event is a polyline of world points
// drawn over a duration; it is expanded into a down, moves every `step`
// seconds along the line at constant speed, and an up. A "key" event holds
// or lets go of one of the axis keys (arrows, W, A, S, D).
struct InputScript {
    struct Action {
        enum class Kind { Down, Move, Up, Click, Key };
        double t = 0.0;  // seconds of game time since the game scene's first frame
        Kind kind = Kind::Down;
        int finger = 0;
        std::optional<glm::vec2> world;   // on the plane z = 0, seen through the main camera
        std::optional<glm::vec2> screen;  // window pixels, origin top left
        std::string button;               // Click: the button's object name
        engine::Key key = engine::Key::Left;  // Key: which, and whether it is now held
        bool held = true;
    };
    std::vector<Action> actions;  // in time order
    // About an hour of strokes at 60 frames a second.
    static constexpr size_t kMaxActions = 200000;

    // Throws engine::DataError naming the file and the event at fault.
    static InputScript Load(const std::filesystem::path& file, double step);
    static InputScript Parse(const std::string& json, const std::string& file, double step);
};
