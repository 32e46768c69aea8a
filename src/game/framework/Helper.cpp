/*
 * Stateless helpers that wrap an index, parse a vector and fold an angle, plus a fixed log line;
 * bad arguments end in std::invalid_argument.
 */
#include "framework/Helper.h"

#include <sstream>
#include <stdexcept>
#include <vector>

#include "engine/core/Log.h"

namespace Velmo::Tech {

int Helper::GetResolvedPaletteIndex(int currentIndex, int maxLength, int indexToLoopAfter) {
    if (currentIndex < maxLength) return currentIndex;
    // The loop below adds (indexToLoopAfter - maxLength) until in range; with a
    // step of zero or more it would never end.
    if (indexToLoopAfter >= maxLength || indexToLoopAfter < 0)
        throw std::invalid_argument("GetResolvedPaletteIndex: indexToLoopAfter must lie in 0..maxLength-1");
    // With maxLength 10 and indexToLoopAfter 4 the period is 6: index 10 gives 4, 15 gives 9 and
    // 16 gives 4 again.
    const int period = maxLength - indexToLoopAfter;
    return indexToLoopAfter + (currentIndex - maxLength) % period;
}

glm::vec3 Helper::StringToVector3(const std::string& text) {
    std::string s = text;
    // The brackets are stripped only as a pair.
    if (s.size() >= 2 && s.front() == '(' && s.back() == ')') s = s.substr(1, s.size() - 2);
    std::vector<float> parts;
    std::stringstream in(s);
    std::string piece;
    while (std::getline(in, piece, ',')) {
        try {
            size_t used = 0;
            parts.push_back(std::stof(piece, &used));
        } catch (const std::exception&) {
            // Both failures of std::stof, no number and out of range, leave as one exception type
            // that quotes the whole text.
            throw std::invalid_argument("StringToVector3: \"" + text + "\" is not three numbers");
        }
    }
    if (parts.size() < 3) throw std::invalid_argument("StringToVector3: \"" + text + "\" is not three numbers");
    return {parts[0], parts[1], parts[2]};
}

// 270 becomes -90, while exactly 180 and negative angles pass unchanged.
float Helper::SignedAngle(float angle) { return angle > 180.0f ? angle - 360.0f : angle; }

void Logger::Log() { engine::Log::Info("Test"); }

}  // namespace Velmo::Tech
