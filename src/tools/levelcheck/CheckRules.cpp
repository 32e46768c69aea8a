/*
 * Turns the outcomes of a level's tries into a verdict, suggested star thresholds and a pass or
 * fail against the known-flaws list. Judge folds the outcomes into one LevelVerdict; SuggestStars
 * reads its ink figures, and CompareWithList its flaws. ParseKnownFlaws sorts each entry's flaws,
 * which CompareWithList relies on when it compares them with a single inequality test. No state is
 * kept between calls.
 */
#include "tools/levelcheck/CheckRules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace {
std::string Join(const std::vector<std::string>& words) {
    std::string out;
    for (const auto& w : words) out += (out.empty() ? "" : ", ") + w;
    return out.empty() ? "none" : out;
}

// Rounds to three decimals in the asked direction. The 1e-6 absorbs floating-point noise: a
// product a hair above 300 still rounds up to 0.3, not to 0.301.
double Round3(double v, bool up) { return (up ? std::ceil(v * 1000.0 - 1e-6) : std::floor(v * 1000.0 + 1e-6)) / 1000.0; }
}  // namespace

LevelVerdict Judge(const std::vector<TryOutcome>& outcomes) {
    LevelVerdict v;
    v.tries = outcomes.size();
    bool sawReference = false, crashed = false;
    for (const TryOutcome& o : outcomes) {
        crashed = crashed || o.result == "crashed";
        switch (o.family) {
            case Try::Family::Reference:
                sawReference = true;
                v.referenceWins = o.won();
                v.referenceStars = o.won() ? o.stars : 0;
                v.referenceInkLeft = o.inkLeft;
                break;
            case Try::Family::StartTime:
                if (!o.won()) {
                    v.referenceWinsAtEveryStart = false;
                    v.lostStartTimes.push_back(o.startTime);
                }
                break;
            // Both families are cheap tries and share the scoring below; only the Random ones
            // count towards the win share.
            case Try::Family::Random:
            case Try::Family::Named:
                if (o.family == Try::Family::Random) {
                    ++v.randomTries;
                    if (o.won()) ++v.randomWins;
                }
                if (!o.won()) break;
                // A later try replaces the best only with more stars; the empty test lets a win
                // without stars be recorded at all.
                if (o.stars > v.bestStars || v.bestTry.empty()) {
                    v.bestTry = o.name;
                    v.bestStars = o.stars;
                }
                v.bestCheapWinInkLeft = std::max(v.bestCheapWinInkLeft, o.inkLeft);
                if (o.stars >= 3) v.cheapThreeStars.push_back(o.name);
                break;
        }
    }
    // Guarded against having no random tries. One win in 20 gives 0.05, which is not above
    // kMaxRandomWinShare; two in 20 are flagged.
    v.randomWinShare = v.randomTries ? static_cast<double>(v.randomWins) / static_cast<double>(v.randomTries) : 0.0;
    // Outcomes without a reference try count as a losing reference.
    if (!sawReference || !v.referenceWins) v.flaws.push_back(Flaw::ReferenceLoses);
    else if (v.referenceStars < 3) v.flaws.push_back(Flaw::ReferenceShortOfThreeStars);
    if (!v.referenceWinsAtEveryStart) v.flaws.push_back(Flaw::StartTimeLoss);
    if (!v.cheapThreeStars.empty()) v.flaws.push_back(Flaw::CheapThreeStars);
    if (v.randomWinShare > kMaxRandomWinShare) v.flaws.push_back(Flaw::RandomWins);
    if (crashed) v.flaws.push_back(Flaw::TryCrashed);
    return v;
}

StarSuggestion SuggestStars(const std::string& edition, double inkLength, const LevelVerdict& v) {
    StarSuggestion s;
    if (!v.referenceWins) {
        s.note = "the reference does not win: no stars to suggest";
        return s;
    }
    const double R = v.referenceInkLeft;
    const double unit = (edition == "slice" ? 0.5 : 1.0) / std::max(inkLength, 1.0);
    // A reference with less than that to spare would make three stars free:
    // then three stars take at least half the ink it leaves.
    const bool tight = unit > R / 2.0;
    const double margin = tight ? R / 2.0 : unit;
    // For an edition other than slice with inkLength 33, the unit is about 0.0303; a reference
    // leaving 0.4 then gives 0.3697, rounded down to 0.369.
    double three = std::max(0.0, Round3(R - margin, false));
    if (v.bestCheapWinInkLeft >= 0.0 && v.bestCheapWinInkLeft >= three) {
        // Rounded up so that the threshold does not fall below the cheap win's ink. That can lift
        // it to R, hence the test that follows.
        three = Round3(v.bestCheapWinInkLeft, true);
        if (three >= R || v.bestCheapWinInkLeft >= R) {
            s.note = "a cheap win leaves as much ink as the reference: no thresholds part them";
            return s;
        }
        s.note = "3 stars raised above the best cheap win";
    }
    if (three >= R) {
        s.note = "the reference leaves no ink for a threshold below it";
        return s;
    }
    const double one = 0.0;
    // With three at 0.369 the middle is 0.1845, rounded down to 0.184.
    const double two = Round3((one + three) / 2.0, false);
    s.starConfigs = {one, two, three};
    if (s.note.empty() && tight) s.note = "3 stars for half the ink the reference leaves, which is less than " +
                                          std::string(edition == "slice" ? "a swipe" : "two units of ink");
    if (s.note.empty()) s.note = "3 stars within " + std::string(edition == "slice" ? "half a swipe" : "one unit of ink") +
                                 " of the reference";
    return s;
}

std::string LevelKey(const std::string& edition, int level) {
    char buf[32];
    // Pads to two digits, so level 7 ends in "/07", as the list's keys are written.
    std::snprintf(buf, sizeof buf, "%02d", level);
    return edition + "/" + buf;
}

std::map<std::string, KnownFlaw> ParseKnownFlaws(const nlohmann::json& list) {
    std::map<std::string, KnownFlaw> out;
    if (!list.is_object() || !list.contains("levels") || !list["levels"].is_object())
        throw std::runtime_error("the known-flaws list is an object with a \"levels\" object");
    for (const auto& [key, entry] : list["levels"].items()) {
        KnownFlaw k;
        // A missing "flaws" throws here, whereas a missing "reason" reads as an empty string.
        k.flaws = entry.at("flaws").get<std::vector<std::string>>();
        k.reason = entry.value("reason", "");
        std::sort(k.flaws.begin(), k.flaws.end());
        out[key] = std::move(k);
    }
    return out;
}

ListVerdict CompareWithList(const LevelVerdict& verdict, const KnownFlaw* listed) {
    ListVerdict r;
    // A sorted copy, so that the comparison with the list ignores order while the verdict keeps
    // its own.
    std::vector<std::string> found = verdict.flaws;
    std::sort(found.begin(), found.end());
    if (!listed) {
        r.pass = found.empty();
        r.status = r.pass ? "pass" : "FAIL";
        if (!r.pass) r.message = "flaws: " + Join(verdict.flaws);
        return r;
    }
    if (found.empty()) {
        r.status = "flaw gone";
        r.message = "the listed flaws (" + Join(listed->flaws) +
                    ") are gone: take the level off assets/levels/known-flaws.json";
        return r;
    }
    if (found != listed->flaws) {
        r.status = "flaws changed";
        r.message = "listed " + Join(listed->flaws) + ", found " + Join(found) + ": bring assets/levels/known-flaws.json up to date";
        return r;
    }
    r.pass = true;
    r.status = "known flaw";
    r.message = listed->reason;
    return r;
}
