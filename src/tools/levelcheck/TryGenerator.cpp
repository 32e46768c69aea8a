/*
 * Builds the list of scripted attempts the checker plays against a level. GenerateTries starts
 * from the shipped solution, shifts it to other start times, derives simple strokes from the
 * hazards and heads, and ends with random segments. One seeded generator feeds the tiny strokes
 * first and the random segments after them, so changing the number of tiny strokes also changes
 * the random ones. Each try's playing time is worked out from the end of its script.
 */
#include "tools/levelcheck/TryGenerator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kFirstStroke = 0.5;  // seconds into the game scene, as the shipped solutions start

nlohmann::json StrokeEvent(double t, const std::vector<glm::vec2>& points, double duration) {
    nlohmann::json world = nlohmann::json::array();
    for (glm::vec2 p : points) {
        // Rounded so that the scripts in the report read well and replay the same.
        world.push_back({std::round(p.x * 1000.0) / 1000.0, std::round(p.y * 1000.0) / 1000.0});
    }
    return {{"t", t}, {"type", "stroke"}, {"world", world}, {"duration", std::round(duration * 1000.0) / 1000.0}};
}

// Drawn chains are laid at about six units a second; a swipe is quick.
double StrokeDuration(const std::string& edition, double length) {
    // Outside "slice" the time grows with length but never drops below 0.2 s: length 4 takes 0.64
    // s, and lengths up to 1.25 take the minimum.
    return edition == "slice" ? 0.15 : std::max(0.2, length * 0.16);
}

std::string Format(const char* pattern, double value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, pattern, value);
    return buf;
}

Try Make(std::string name, Try::Family family, nlohmann::json script, const TryPlan& plan) {
    Try t;
    t.name = std::move(name);
    t.family = family;
    // Must come before the script is moved into the try. A swipe at 0.5 s lasting 0.15 s ends at
    // 0.65 s, so with 12 s to settle the try plays for 12.65 s.
    t.seconds = ScriptEnd(script) + plan.settleSeconds;
    t.script = std::move(script);
    return t;
}

// A straight stroke of `length` with both ends in the area.
std::vector<glm::vec2> RandomSegment(SplitMix& rng, const PlayArea& area, double length) {
    glm::vec2 a{0.0f}, b{0.0f};
    // Draws a new start and angle until the far end is inside too. Each attempt takes three
    // numbers from the generator, so how many attempts one segment needs affects the segments
    // after it.
    for (int attempt = 0; attempt < 64; ++attempt) {
        a = {static_cast<float>(rng.Uniform(area.min.x, area.max.x)), static_cast<float>(rng.Uniform(area.min.y, area.max.y))};
        const double angle = rng.Uniform(0.0, 2.0 * kPi);
        b = a + glm::vec2(static_cast<float>(length * std::cos(angle)), static_cast<float>(length * std::sin(angle)));
        if (area.Contains(b)) return {a, b};
    }
    return {a, area.Clamp(b)};  // an area too small for the length: the longest that fits this way
}
}  // namespace

const char* FamilyName(Try::Family family) {
    switch (family) {
        case Try::Family::Reference: return "reference";
        case Try::Family::StartTime: return "start-time";
        case Try::Family::Named: return "named";
        case Try::Family::Random: return "random";
    }
    return "?";
}

// The arithmetic is unsigned 64-bit and wraps by definition, which keeps the sequence equal across
// machines.
uint64_t SplitMix::Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Keeps the top 53 bits, as many as a double holds exactly, and divides by 2^53, so the largest
// result is still below 1.
double SplitMix::Uniform() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }

// Folds seed, level and the edition's characters into one number; the last generator step scatters
// the close values that neighbouring levels would otherwise get.
uint64_t LevelSeed(uint64_t seed, const std::string& edition, int level) {
    uint64_t h = seed * 1000003ull + static_cast<uint64_t>(level);
    for (unsigned char c : edition) h = h * 131ull + c;
    return SplitMix(h).Next();
}

// Takes the latest end over all events, so their order does not matter. A missing time or duration
// counts as 0, and an empty script ends at 0.
double ScriptEnd(const nlohmann::json& script) {
    double end = 0.0;
    for (const auto& e : script) end = std::max(end, e.value("t", 0.0) + e.value("duration", 0.0));
    return end;
}

std::vector<nlohmann::json> SplitStrokes(const nlohmann::json& script) {
    std::vector<nlohmann::json> strokes;
    nlohmann::json open = nlohmann::json::array();
    for (const auto& e : script) {
        const std::string type = e.value("type", "");
        if (type == "stroke") {
            // A "stroke" event is complete in itself, so it becomes a script of one event.
            strokes.push_back(nlohmann::json::array({e}));
        } else if (type == "down" || type == "move" || (type == "up" && !open.empty())) {
            // An "up" with no run open is dropped, while a "move" can open a run even without a
            // "down".
            open.push_back(e);
            // The exchange hands over the finished run and leaves an empty array for the next one.
            if (type == "up") strokes.push_back(std::exchange(open, nlohmann::json::array()));
        }
    }
    // A run still open when the script ends is kept as a stroke.
    if (!open.empty()) strokes.push_back(open);
    return strokes;
}

std::vector<Try> GenerateTries(const LevelFacts& facts, const nlohmann::json& solution, const PlayArea& area,
                               const TryPlan& plan) {
    std::vector<Try> tries;
    tries.push_back(Make("reference", Try::Family::Reference, solution, plan));

    double first = solution.empty() ? 0.0 : solution.front().value("t", 0.0);
    // Events need not be in time order, so the earliest time is searched for. With events at 0.5
    // and 2.0, a start of 2.5 moves them to 2.5 and 4.0, and the gaps between them stay.
    for (const auto& e : solution) first = std::min(first, e.value("t", 0.0));
    for (double start : plan.startTimes) {
        nlohmann::json moved = solution;
        for (auto& e : moved) e["t"] = std::round((e.value("t", 0.0) - first + start) * 1e6) / 1e6;
        Try t = Make(Format("reference at %.1f s", start), Try::Family::StartTime, std::move(moved), plan);
        t.startTime = start;
        tries.push_back(std::move(t));
    }

    const bool slice = facts.edition == "slice";
    SplitMix rng(LevelSeed(plan.seed, facts.edition, facts.level));

    for (int i = 0; i < plan.tinyTries; ++i) {
        // The 0.2 kept free on the right leaves room for the 0.15 stroke, so in a wider area the
        // clamp does not shorten it.
        const glm::vec2 a{static_cast<float>(rng.Uniform(area.min.x, area.max.x - 0.2)),
                          static_cast<float>(rng.Uniform(area.min.y, area.max.y))};
        tries.push_back(Make("tiny stroke #" + std::to_string(i + 1), Try::Family::Named,
                             nlohmann::json::array({StrokeEvent(kFirstStroke, {area.Clamp(a), area.Clamp(a + glm::vec2(0.15f, 0.0f))}, 0.1)}),
                             plan));
    }

    for (size_t i = 0; i < facts.hazards.size(); ++i) {
        const auto& h = facts.hazards[i];
        // The stick overhangs the hazard by 0.2 on each side, within limits: a hazard 2 wide gets
        // 2.4, one 0.2 wide gets 1.0 and one 5 wide gets 3.5.
        const float width = std::clamp(h.max.x - h.min.x + 0.4f, 1.0f, 3.5f);
        const float cx = 0.5f * (h.min.x + h.max.x);
        const float y = h.max.y + 1.5f;
        const std::vector<glm::vec2> stick{area.Clamp({cx - width * 0.5f, y}), area.Clamp({cx + width * 0.5f, y})};
        tries.push_back(Make("stick over " + h.name + " #" + std::to_string(i + 1), Try::Family::Named,
                             nlohmann::json::array({StrokeEvent(kFirstStroke, stick, StrokeDuration(facts.edition, width))}),
                             plan));
    }

    if (!slice) {
        for (size_t i = 0; i < facts.heads.size(); ++i) {
            const auto& head = facts.heads[i];
            // Half a unit outside the head's edge: a radius of 0.5 gives a ring of radius 1.
            const float r = head.radius + 0.5f;
            std::vector<glm::vec2> ring;
            constexpr int kSides = 24;
            // Runs to kSides inclusive, so the 25th point falls on the first and closes the ring.
            // It starts at the top and goes round in steps of 15 degrees; points beyond the play
            // area are pulled to its edge, which flattens that side.
            for (int k = 0; k <= kSides; ++k) {
                const double a = 2.0 * kPi * k / kSides + kPi / 2.0;
                ring.push_back(area.Clamp(head.position + r * glm::vec2(static_cast<float>(std::cos(a)), static_cast<float>(std::sin(a)))));
            }
            tries.push_back(Make("ring around head #" + std::to_string(i + 1), Try::Family::Named,
                                 nlohmann::json::array({StrokeEvent(kFirstStroke, ring, StrokeDuration(facts.edition, 2.0 * kPi * r))}),
                                 plan));
        }
    }

    const auto strokes = SplitStrokes(solution);
    // With a single stroke this would only repeat the reference.
    if (strokes.size() > 1) tries.push_back(Make("first stroke alone", Try::Family::Named, strokes.front(), plan));

    for (int i = 0; i < plan.randomTries; ++i) {
        // Lengths are taken in turn, 2.5, 4.0, 5.5, 7.0 and then 2.5 again with the default plan.
        // The empty test also keeps the remainder from dividing by zero.
        const double length = plan.lengths.empty() ? 4.0 : plan.lengths[static_cast<size_t>(i) % plan.lengths.size()];
        const auto segment = RandomSegment(rng, area, length);
        tries.push_back(Make(Format("random %.1f #", length) + std::to_string(i + 1), Try::Family::Random,
                             nlohmann::json::array({StrokeEvent(kFirstStroke, segment, StrokeDuration(facts.edition, length))}),
                             plan));
    }
    return tries;
}
