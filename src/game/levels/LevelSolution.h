#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

// A level's reference solution as game data: the strokes (drawn lines, or
// swipes in the slice edition) that win it with three stars, each a polyline
// of points on the plane z = 0, in the order they are drawn. The same file
// is an input script for the headless game; only its strokes are read here.
struct LevelSolution {
    struct Stroke {
        double t = 0.0;         // when it starts, seconds into the level
        double duration = 0.0;  // how long it is drawn for
        std::vector<glm::vec2> points;
    };
    std::vector<Stroke> strokes;

    // At most this many strokes and points per stroke; points within
    // +-1000 units, like a level's positions.
    static constexpr size_t kMaxStrokes = 64;
    static constexpr size_t kMaxPoints = 4096;
    static constexpr float kMaxCoordinate = 1000.0f;

    // The solution stored as `name` ("solutions/draw/level01.json"), read
    // through the asset cache like every data file. Throws engine::DataError naming the file and the field
    // for a file that is not a list of actions, or a stroke that is out of bounds.
    static std::shared_ptr<const LevelSolution> Load(const std::string& name);
    // Whether the data folder holds a file of that name.
    static bool Exists(const std::string& name);
};
