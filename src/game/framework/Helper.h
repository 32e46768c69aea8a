#pragma once
#include <glm/glm.hpp>
#include <string>

namespace Velmo::Tech {

// Small helpers of the framework.
class Helper {
public:
    // 0-based wrap: maxLength maps to indexToLoopAfter.
    static int GetResolvedPaletteIndex(int currentIndex, int maxLength, int indexToLoopAfter);
    // "(1.5, 2, 3)" or "1.5,2,3" to a vector; throws std::invalid_argument on bad text.
    static glm::vec3 StringToVector3(const std::string& sVector);
    // Angles above 180 degrees as negative ones.
    static float SignedAngle(float angle);
};

// Writes the info line "Test".
class Logger {
public:
    static void Log();
};

}  // namespace Velmo::Tech
