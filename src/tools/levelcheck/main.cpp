// headway-levelcheck: plays a catalogue level's reference solution and a
// budget of cheap tries against it, and says whether the level holds up.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>

#include "engine/core/Assets.h"
#include "tools/levelcheck/CheckRules.h"
#include "tools/levelcheck/LevelFacts.h"
#include "tools/levelcheck/StarWriter.h"
#include "tools/levelcheck/TryGenerator.h"
#include "tools/levelcheck/TryRunner.h"

namespace {
// Goes to standard output for --help, and to standard error after a bad argument.
const char* const kUsage =
    "usage: headway-levelcheck --edition draw|slice --level N [--budget N] [--seed N]\n"
    "                          [--known-flaws FILE] [--json FILE] [--apply-stars]\n"
    "Plays level N's reference solution (at its own times and at several start times)\n"
    "and its cheap tries (tiny strokes, sticks over hazards, rings around heads, the\n"
    "first stroke alone, N random strokes or swipes), prints one line of findings and\n"
    "exits 0 when the level passes (with --known-flaws: when it matches the list).\n"
    "--apply-stars writes the suggested starConfigs into the level file when the\n"
    "level passes the check, or fails it only by a cheap three-star win that the\n"
    "suggested thresholds take away (any other failing level is left as it is).\n";

// Level 0 doubles as "not given", since Parse refuses anything below 1. An empty json or
// knownFlaws path means that output or comparison was not asked for.
struct Args {
    std::string edition = "draw";
    int level = 0;
    TryPlan plan;
    std::string json;
    std::string knownFlaws;
    bool applyStars = false;
};

// Reads the options from left to right, so a repeated one takes its last value. Bad input leaves
// as an exception, including those std::stoi and std::stoull throw for text that is not a number,
// and main turns it into the usage text and exit code 2.
Args Parse(int argc, char** argv) {
    Args a;
    for (int i = 1; i < argc; ++i) {
        const std::string w = argv[i];
        // Takes the next argument and moves i on by reference, so the loop does not read the value
        // as an option of its own.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) throw std::invalid_argument(w + " needs a value");
            return argv[++i];
        };
        if (w == "--edition") a.edition = value();
        else if (w == "--level") a.level = std::stoi(value());
        else if (w == "--budget") a.plan.randomTries = std::stoi(value());
        else if (w == "--seed") a.plan.seed = std::stoull(value());
        else if (w == "--json") a.json = value();
        else if (w == "--known-flaws") a.knownFlaws = value();
        else if (w == "--apply-stars") a.applyStars = true;
        else if (w == "--help") {
            std::cout << kUsage;
            // Leaves at once, before the checks below, so --help works without a level.
            std::exit(0);
        } else throw std::invalid_argument("unknown argument " + w);
    }
    // Checked after the loop, so the options can come in any order.
    if (a.edition != "draw" && a.edition != "slice") throw std::invalid_argument("--edition is draw or slice");
    if (a.level < 1) throw std::invalid_argument("--level N is required (from 1)");
    if (a.plan.randomTries < 0 || a.plan.randomTries > 100000) throw std::invalid_argument("--budget is 0..100000");
    return a;
}

// Takes a share from 0 to 1: 0.125 prints as "12.5%".
std::string Percent(double share) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f%%", share * 100.0);
    return buf;
}

// A file that is not JSON throws from the parser; main's handler catches that as it does the
// unreadable file.
nlohmann::json ReadJsonFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error(file.string() + ": cannot be read");
    return nlohmann::json::parse(in);
}
}  // namespace

// Loads the facts, starts the game, plays the tries, judges them, and then prints and optionally
// writes the results. The exit code is 0 for a pass, 1 for a level that does not pass, and 2 when
// the check itself could not be done, so a script can tell a bad level from a broken run.
int main(int argc, char** argv) {
    Args args;
    try {
        args = Parse(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "headway-levelcheck: " << e.what() << "\n" << kUsage;
        return 2;
    }
    // Starts before the level is loaded, so the reported seconds include starting the game as well
    // as playing the tries.
    const auto started = std::chrono::steady_clock::now();
    const std::filesystem::path root = engine::Assets::Root();
    try {
        const LevelFacts facts = LevelFacts::Load(root, args.edition, args.level);
        // The reference goes with the level file (solutions/<edition>/levelNN.json beside
        // levels/<edition>/levelNN.json), wherever the catalogue places that file.
        const auto solutionFile = root / "solutions" / args.edition / std::filesystem::path(facts.file).filename();
        // A level without a solution file is still checked: the reference becomes an empty script
        // that just runs for the settle time. A solution file that exists but does not parse ends
        // the run.
        const nlohmann::json solution =
            std::filesystem::is_regular_file(solutionFile) ? ReadJsonFile(solutionFile) : nlohmann::json::array();

        // Has to come before the tries are generated, because the play area is measured through
        // the running game's camera. Building it once also spares each try the game's start.
        TryRunner runner(args.edition, args.level);
        const auto tries = GenerateTries(facts, solution, runner.playArea(), args.plan);
        std::vector<TryOutcome> outcomes;
        // Tries run one after another, and the outcomes keep the order in which they were
        // generated.
        for (const Try& t : tries) outcomes.push_back(runner.Run(t));
        const LevelVerdict v = Judge(outcomes);
        const StarSuggestion stars = SuggestStars(args.edition, facts.inkLength, v);

        ListVerdict listed;
        bool haveList = false;
        if (!args.knownFlaws.empty()) {
            const auto list = ParseKnownFlaws(ReadJsonFile(args.knownFlaws));
            const auto it = list.find(LevelKey(args.edition, args.level));
            // A level that is not on the list is passed as a null pointer, which keeps it apart
            // from one that has an entry.
            listed = CompareWithList(v, it == list.end() ? nullptr : &it->second);
            haveList = true;
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

        // One line for the designer, then what to do about it.
        std::cout << LevelKey(args.edition, args.level) << "  tries " << v.tries << "  random wins " << v.randomWins << "/"
                  << v.randomTries << " (" << Percent(v.randomWinShare) << ")  best stars " << v.bestStars
                  << (v.bestTry.empty() ? "" : " (" + v.bestTry + ")") << "  cheap 3 stars: "
                  << (v.cheapThreeStars.empty() ? "none" : v.cheapThreeStars.front()) << "  reference: "
                  << (v.referenceWins ? std::to_string(v.referenceStars) + " stars" : "does not win")
                  << "  every start: " << (v.referenceWinsAtEveryStart ? "wins" : "loses") << "  "
                  << static_cast<int>(seconds * 10.0 + 0.5) / 10.0 << " s  "
                  << (v.fails() ? "FAIL" : "pass") << "\n";
        for (const auto& f : v.flaws) std::cout << "  flaw: " << f << "\n";
        std::cout << "  suggested starConfigs: ";
        if (stars.starConfigs.empty()) std::cout << "none";
        else std::cout << nlohmann::json(stars.starConfigs).dump();
        std::cout << " (" << stars.note << ")\n";
        // Declared outside the branch because the JSON report states it whether or not
        // --apply-stars was given.
        bool starsWritten = false;
        if (args.applyStars) {
            std::cout << "  starConfigs: ";
            // Thresholds above every cheap win cure a cheap three-star win, and nothing else.
            const bool curable = std::all_of(v.flaws.begin(), v.flaws.end(), [](const std::string& f) { return f == "cheap-three-stars"; });
            // A level with no flaws counts as curable too, since all_of is true for an empty list.
            // The tests go from reasons not to write down to the write itself, so the file is
            // touched only when both are ruled out.
            if (!curable) std::cout << "left as they are (the level fails the check)\n";
            else if (stars.starConfigs.empty()) std::cout << "left as they are (nothing to suggest)\n";
            else if ((starsWritten = WriteStarConfigs(root / facts.file, stars.starConfigs))) std::cout << "written to " << facts.file << "\n";
            else std::cout << facts.file << " already has them\n";
        }
        if (haveList) std::cout << "  known-flaws list: " << listed.status << (listed.message.empty() ? "" : ": " + listed.message) << "\n";

        if (!args.json.empty()) {
            // Each entry carries its whole script, so a single try can be taken from the report
            // and played again.
            nlohmann::json tryList = nlohmann::json::array();
            for (const auto& o : outcomes)
                tryList.push_back({{"name", o.name}, {"family", FamilyName(o.family)}, {"result", o.result},
                                   {"stars", o.stars}, {"inkLeft", o.inkLeft}, {"time", o.time}, {"log", o.logLines},
                                   {"script", o.script}});
            nlohmann::json lost = v.lostStartTimes;
            // The braces form a JSON object because each element is a pair starting with a string.
            // "starConfigs" holds the thresholds as loaded at the start, even when new ones have
            // just been written; those are under "suggestedStarConfigs".
            nlohmann::json report = {
                {"level", LevelKey(args.edition, args.level)},
                {"edition", args.edition},
                {"number", args.level},
                {"file", facts.file},
                {"budget", args.plan.randomTries},
                {"seed", args.plan.seed},
                {"playArea", {{"min", {runner.playArea().min.x, runner.playArea().min.y}},
                              {"max", {runner.playArea().max.x, runner.playArea().max.y}}}},
                {"tries", v.tries},
                {"randomTries", v.randomTries},
                {"randomWins", v.randomWins},
                {"randomWinShare", v.randomWinShare},
                {"bestStars", v.bestStars},
                {"bestTry", v.bestTry},
                {"cheapThreeStars", v.cheapThreeStars},
                {"reference", {{"wins", v.referenceWins}, {"stars", v.referenceStars}, {"inkLeft", v.referenceInkLeft}}},
                {"referenceWinsAtEveryStart", v.referenceWinsAtEveryStart},
                {"lostStartTimes", lost},
                {"bestCheapWinInkLeft", v.bestCheapWinInkLeft},
                {"flaws", v.flaws},
                {"fails", v.fails()},
                {"starConfigs", facts.starConfigs},
                {"inkLength", facts.inkLength},
                {"suggestedStarConfigs", stars.starConfigs},
                {"starsNote", stars.note},
                {"starsWritten", starsWritten},
                {"seconds", seconds},
                {"results", tryList},
            };
            // Added only when a list was given; otherwise listed holds nothing but its defaults.
            if (haveList) report["knownFlaws"] = {{"pass", listed.pass}, {"status", listed.status}, {"message", listed.message}};
            std::ofstream out(args.json, std::ios::binary);
            // Invalid UTF-8 in a name or message is replaced instead of making dump throw. A
            // report that cannot be written gives exit code 2, even for a level that passes.
            if (!out || !(out << report.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n")) {
                std::cerr << "headway-levelcheck: cannot write " << args.json << "\n";
                return 2;
            }
        }
        // With a list, the comparison alone decides: a level whose verdict is FAIL can still exit
        // 0 when the comparison passes.
        if (haveList) return listed.pass ? 0 : 1;
        return v.fails() ? 1 : 0;
    } catch (const std::exception& e) {
        // Catches failures from loading, starting the game, playing and writing alike, and names
        // the level so that output from a run over many levels stays readable.
        std::cerr << "headway-levelcheck: " << LevelKey(args.edition, args.level) << ": " << e.what() << "\n";
        return 2;
    }
}
