/*
 * Collects named start-up steps with a time and three memory readings each, plus running totals of
 * seconds and bytes per kind of work, and turns them into text lines. Everything sits in one
 * function-local state guarded by one mutex. Begin clears it, Mark adds steps until the finished
 * flag is set, and AfterFrame decides when to publish. Publishing sets that flag first and formats
 * afterwards; the time and byte totals still accept values later.
 */
#include "engine/core/StartupTimeline.h"

#include <malloc.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "engine/core/Log.h"

namespace engine {
namespace {

struct State {
    std::mutex mutex;
    std::vector<StartupTimeline::Step> steps;
    std::map<std::string, double, std::less<>> times;
    std::map<std::string, long long, std::less<>> bytes;
    bool finished = false;
    bool firstFrameSeen = false;
};

// Built on first use, so a Span or total that runs during static initialisation elsewhere still
// finds a constructed mutex and maps.
State& S() {
    static State s;
    return s;
}

double Monotonic() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// The monotonic clock's reading when the process started: /proc gives the
// start in clock ticks since boot, the same origin as CLOCK_BOOTTIME.
double ProcessStart() {
    // Worked out once and kept, so all times share one origin even if a later reading would differ
    // slightly.
    static const double start = [] {
        const double now = Monotonic();
        std::ifstream in("/proc/self/stat");
        std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The command name before this parenthesis may itself hold spaces or ')', so fields can
        // only be counted from the last one.
        const size_t close = all.rfind(')');
        timespec boot{};
        if (close == std::string::npos || clock_gettime(CLOCK_BOOTTIME, &boot) != 0) return now;
        std::istringstream rest(all.substr(close + 2));
        std::string field;
        // Field 22 of the file; the text after ')' starts at field 3.
        for (int i = 3; i < 22 && rest >> field; ++i) {
        }
        unsigned long long ticks = 0;
        if (!(rest >> ticks)) return now;
        const double sinceBoot = static_cast<double>(boot.tv_sec) + 1e-9 * static_cast<double>(boot.tv_nsec);
        const double started = static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
        const double age = sinceBoot - started;
        // With 5000.0 s since boot and a start at 499950 ticks, 100 a second, the age is 0.5 s and
        // the start is now - 0.5. An age outside 0 to 60 s is not believed, and time then counts
        // from this first call.
        return age >= 0.0 && age < 60.0 ? now - age : now;
    }();
    return start;
}

// The colon in the prefix keeps a key from matching a longer one. stoul skips the blanks before
// the number and stops at the unit; a key that is not found gives 0.
size_t StatusKb(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(key) + ":";
    while (std::getline(in, line))
        if (line.compare(0, prefix.size(), prefix) == 0) return std::stoul(line.substr(prefix.size()));
    return 0;
}

// The name is appended outside the buffer, so a long step name is never cut.
std::string StepLine(double at, double own, double rssMb, double peakMb, double heapMb, const std::string& name) {
    char buf[112];
    std::snprintf(buf, sizeof buf, "start-up %7.1f %9.1f %8.1f %8.1f %8.1f  ", at, own, rssMb, peakMb, heapMb);
    return buf + name;
}

std::string TotalLine(const char* what, double value, const char* unit, const std::string& kind) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "start-up %s %8.2f %s  ", what, value, unit);
    return buf + kind;
}

}  // namespace

double StartupTimeline::Now() { return Monotonic() - ProcessStart(); }

size_t StartupTimeline::ResidentKb() { return StatusKb("VmRSS"); }

size_t StartupTimeline::PeakKb() { return StatusKb("VmHWM"); }

size_t StartupTimeline::HeapKb() {
    // Blocks that malloc maps directly are counted apart from the rest, so both figures are added.
    const struct mallinfo2 m = mallinfo2();
    return (m.uordblks + m.hblkhd) / 1024;
}

void StartupTimeline::Begin() {
    ProcessStart();
    std::lock_guard lock(S().mutex);
    S().steps.clear();
    S().times.clear();
    S().bytes.clear();
    S().finished = false;
    S().firstFrameSeen = false;
}

void StartupTimeline::Mark(std::string_view step) {
    // Read before taking the lock, so waiting for another thread does not shift the step's time.
    const double at = Now();
    const size_t rss = ResidentKb(), peak = PeakKb(), heap = HeapKb();
    std::lock_guard lock(S().mutex);
    if (S().finished) return;
    S().steps.push_back({std::string(step), at, rss, peak, heap});
}

void StartupTimeline::Finish() {
    std::lock_guard lock(S().mutex);
    S().finished = true;
}

bool StartupTimeline::finished() {
    std::lock_guard lock(S().mutex);
    return S().finished;
}

void StartupTimeline::AddTime(std::string_view kind, double seconds) {
    std::lock_guard lock(S().mutex);
    // The transparent comparator looks up a string_view without building a string; only a new kind
    // allocates its key.
    auto it = S().times.find(kind);
    if (it == S().times.end()) it = S().times.emplace(std::string(kind), 0.0).first;
    it->second += seconds;
}

void StartupTimeline::SetBytes(std::string_view kind, size_t bytes) {
    std::lock_guard lock(S().mutex);
    auto it = S().bytes.find(kind);
    if (it == S().bytes.end()) it = S().bytes.emplace(std::string(kind), 0).first;
    it->second = static_cast<long long>(bytes);
}

// Signed, so a negative amount takes released data off: 100 set, then -40 added, leaves 60.
void StartupTimeline::AddBytes(std::string_view kind, long long bytes) {
    std::lock_guard lock(S().mutex);
    auto it = S().bytes.find(kind);
    if (it == S().bytes.end()) it = S().bytes.emplace(std::string(kind), 0).first;
    it->second += bytes;
}

// Only the pointer is kept, so the kind's text must outlive the span; a string literal does.
StartupTimeline::Span::Span(const char* kind) : kind_(kind), start_(Monotonic()) {}

StartupTimeline::Span::~Span() { AddTime(kind_, Monotonic() - start_); }

const std::vector<StartupTimeline::Step>& StartupTimeline::steps() { return S().steps; }

// Takes the mutex itself, and the mutex is not recursive, so no caller may hold it.
std::vector<std::string> StartupTimeline::Report() {
    std::lock_guard lock(S().mutex);
    std::vector<std::string> out;
    out.push_back("start-up    at ms   step ms   RSS MB  peak MB  heap MB  step");
    double last = 0.0;
    size_t lastKb = 0;
    for (const Step& s : S().steps) {
        // Growth is shown from 1024 KB up, rounded to whole MB: 10240 to 12000 KB is 1760, and
        // (1760 + 512) / 1024 gives "+2 MB". Adding 1024 to the old value in the test, instead of
        // subtracting, keeps shrinking memory from wrapping the unsigned difference. The first
        // step is compared with 0.
        out.push_back(StepLine(1000.0 * s.at, 1000.0 * (s.at - last),
                             static_cast<double>(s.residentKb) / 1024.0, static_cast<double>(s.peakKb) / 1024.0,
                             static_cast<double>(s.heapKb) / 1024.0,
                             s.name + (s.residentKb >= lastKb + 1024
                                           ? " (+" + std::to_string((s.residentKb - lastKb + 512) / 1024) + " MB)"
                                           : "")));
        last = s.at;
        lastKb = s.residentKb;
    }
    for (const auto& [kind, seconds] : S().times)
        out.push_back(TotalLine("time", 1000.0 * seconds, "ms", kind));
    for (const auto& [kind, bytes] : S().bytes)
        out.push_back(TotalLine("data", static_cast<double>(bytes) / (1024.0 * 1024.0), "MB", kind));
    return out;
}

void StartupTimeline::Publish(bool print) {
    Finish();
    const auto lines = Report();
    if (print)
        for (const std::string& line : lines) std::fprintf(stderr, "%s\n", line.c_str());
    if (Log::debugEnabled())
        for (const std::string& line : lines) Log::Debug(line);
}

void StartupTimeline::AfterFrame(int activeScene, bool print) {
    // Once published, every later frame ends here.
    if (finished()) return;
    bool firstFrame = false;
    {
        // The lock covers only the flag and is released before Mark, which locks the same mutex.
        std::lock_guard lock(S().mutex);
        firstFrame = !S().firstFrameSeen;
        S().firstFrameSeen = true;
    }
    if (firstFrame) Mark(activeScene == 1 ? "first frame (the game scene)" : "first frame (splash)");
    if (activeScene != 1) return;
    // If the very first frame is already in the game scene, the mark above covers it and no second
    // one is made.
    if (!firstFrame) Mark("first game-scene frame");
    Publish(print);
}

}  // namespace engine
