#pragma once

namespace engine {

// What a tween does at the end of each loop but the last.
enum class LoopType {
    Restart,  // jump back to the start value
    Yoyo,     // play the next loop backwards
};

// How a rotation tween gets from its start to its target.
enum class RotateMode {
    Euler,     // the Euler angles blend as given: 350 -> 10 turns back through 180
    Shortest,  // along the shortest arc between the two orientations
};

// How a path tween joins its points.
enum class PathType { Linear, CatmullRom };

// Whether a path tween turns its target along the path.
enum class PathOrient {
    None,
    InPlane,  // about z, so that the local x axis follows the path (the gameplay plane)
    Forward,  // the local z axis follows the path, y kept up
};

}  // namespace engine
