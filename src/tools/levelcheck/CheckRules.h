#pragma once
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "tools/levelcheck/TryGenerator.h"

// How one try ended.
struct TryOutcome {
    std::string name;
    Try::Family family = Try::Family::Random;
    std::string result = "none";  // "won", "lost", "none", or "crashed" when the try's process died
    int stars = 0;
    double inkLeft = 1.0;
    double time = 0.0;            // game time of the result (0 for none)
    double startTime = 0.0;       // StartTime tries
    size_t logLines = 0;          // warnings and errors the try logged
    nlohmann::json script;        // to replay it with headway --headless --input

    bool won() const { return result == "won"; }
};

// The flaws a level can have, as the checker names them in its report and
// in the known-flaws list.
namespace Flaw {
inline const std::string ReferenceLoses = "reference-loses";
inline const std::string ReferenceShortOfThreeStars = "reference-short-of-three-stars";
inline const std::string StartTimeLoss = "start-time-loss";
inline const std::string CheapThreeStars = "cheap-three-stars";
inline const std::string RandomWins = "random-wins";
inline const std::string TryCrashed = "try-crashed";
}  // namespace Flaw

struct LevelVerdict {
    size_t tries = 0;
    size_t randomTries = 0;
    size_t randomWins = 0;
    double randomWinShare = 0.0;
    int bestStars = 0;                       // of every try but the reference and its start times
    std::string bestTry;                     // the first try that earned them (empty: none won)
    std::vector<std::string> cheapThreeStars;  // every cheap try that earned three stars, in order
    bool referenceWins = false;
    int referenceStars = 0;
    double referenceInkLeft = 0.0;
    bool referenceWinsAtEveryStart = true;
    std::vector<double> lostStartTimes;
    double bestCheapWinInkLeft = -1.0;       // the most ink a cheap win left; -1: no cheap win
    std::vector<std::string> flaws;          // in the order of the Flaw names above; empty: the level passes
    bool fails() const { return !flaws.empty(); }
};

// More than this share of random tries winning fails a level.
inline constexpr double kMaxRandomWinShare = 0.05;

// The check's rules over a level's outcomes: a level fails when its reference
// does not win with three stars, when it loses at some start time, when any
// cheap try (named or random) earns three stars, or when more than 5% of the
// random tries win at all.
LevelVerdict Judge(const std::vector<TryOutcome>& outcomes);

// Suggested star thresholds (a star shows when the ink left is above its
// threshold): three stars within half an ink unit (draw: a unit of line;
// slice: half a swipe) of the reference's ink left, or within half of what
// it leaves when that is less, and above the most ink any cheap win left;
// one star for any win that leaves ink; two halfway.
struct StarSuggestion {
    std::vector<double> starConfigs;  // empty: none can part the reference from a cheap win
    std::string note;
};
StarSuggestion SuggestStars(const std::string& edition, double inkLength, const LevelVerdict& verdict);

// The checked-in list of levels with known flaws: "edition/NN" -> the flaws
// found and a reason for the designer.
struct KnownFlaw {
    std::vector<std::string> flaws;
    std::string reason;
};
std::map<std::string, KnownFlaw> ParseKnownFlaws(const nlohmann::json& list);
std::string LevelKey(const std::string& edition, int level);

// Whether the level's check passes against the list: an unlisted level must
// have no flaw; a listed one must still have exactly the listed flaws (so a
// fixed level, or a new flaw, asks for the list to be brought up to date).
struct ListVerdict {
    bool pass = false;
    std::string status;   // "pass", "FAIL", "known flaw", "flaw gone", "flaws changed"
    std::string message;  // what the designer should do
};
ListVerdict CompareWithList(const LevelVerdict& verdict, const KnownFlaw* listed);
