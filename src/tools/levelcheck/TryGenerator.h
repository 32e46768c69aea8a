#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tools/levelcheck/LevelFacts.h"

// The rectangle of the gameplay plane the player can draw or swipe in.
struct PlayArea {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    bool Contains(glm::vec2 p, float slack = 1e-3f) const {
        return p.x >= min.x - slack && p.y >= min.y - slack && p.x <= max.x + slack && p.y <= max.y + slack;
    }
    glm::vec2 Clamp(glm::vec2 p) const { return glm::clamp(p, min, max); }
};

// One scripted attempt at a level: an input script (the game's own format)
// and what kind of attempt it is.
struct Try {
    enum class Family {
        Reference,  // the level's solution as shipped
        StartTime,  // the solution's strokes moved to another start time
        Named,      // a cheap idea: a tiny stroke, a stick over a hazard, a ring, the first stroke alone
        Random,     // a straight stroke or swipe somewhere
    };
    std::string name;
    Family family = Family::Random;
    nlohmann::json script = nlohmann::json::array();
    double startTime = 0.0;  // StartTime: when its first stroke begins
    // Seconds of game scene to play: past the script's last event, time for the head to get home.
    double seconds = 0.0;
};

const char* FamilyName(Try::Family family);

// A small, fast generator whose sequence is the same on every machine for a seed.
class SplitMix {
public:
    explicit SplitMix(uint64_t seed) : state_(seed) {}
    uint64_t Next();
    double Uniform();  // in [0, 1)
    double Uniform(double lo, double hi) { return lo + (hi - lo) * Uniform(); }

private:
    uint64_t state_;
};

struct TryPlan {
    uint64_t seed = 1;
    int randomTries = 40;                                  // the budget
    std::vector<double> lengths{2.5, 4.0, 5.5, 7.0};       // random strokes, in turn
    std::vector<double> startTimes{0.3, 1.0, 2.5, 4.5};    // the solution moved to each
    int tinyTries = 6;
    double settleSeconds = 12.0;                           // after the last event
};

// Every try of a level: the reference, the reference at each start time, the
// named cheap tries, then the random ones. The same facts, area, solution and
// plan give the same tries. Everything but the solution's own points lies in
// the play area.
std::vector<Try> GenerateTries(const LevelFacts& facts, const nlohmann::json& solution, const PlayArea& area,
                               const TryPlan& plan);

// The seed a level's random tries use: the plan's seed mixed with the edition and level.
uint64_t LevelSeed(uint64_t seed, const std::string& edition, int level);

// When the script's last event ends (a stroke's start plus its duration).
double ScriptEnd(const nlohmann::json& script);
// The strokes of a script: each "stroke" event, or each run of events from a "down" to its "up".
std::vector<nlohmann::json> SplitStrokes(const nlohmann::json& script);
