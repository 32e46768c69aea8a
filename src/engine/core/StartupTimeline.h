#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Where the time to the first frames goes and what each step leaves in
// memory. The runner marks the steps of the start-up (window and GL, scene
// build, first frame, first game-scene frame); the layers add the time they
// spend on work that is spread over several steps (fonts, sound synthesis,
// scene building) and the bytes they hold (textures, text images, sound
// clips). Marks are cheap and always kept; the report is asked for with
// --timings, and is also written to the log at its debug level.
class StartupTimeline {
public:
    struct Step {
        std::string name;
        double at = 0.0;        // seconds since the process started
        size_t residentKb = 0;  // the process's resident memory then
        size_t peakKb = 0;      // its peak resident memory so far
        size_t heapKb = 0;      // of which the C++ heap holds (malloc's bytes in use)
    };

    // Resets the steps and the spans; time is counted from the process start.
    static void Begin();
    // A step of the start-up is over now. Marks after Finish are ignored.
    static void Mark(std::string_view step);
    // No more marks: the start-up is over.
    static void Finish();
    static bool finished();

    // Adds `seconds` to a kind of work spread over several steps.
    static void AddTime(std::string_view kind, double seconds);
    // Sets what a kind of data holds now, in bytes (textures, text images...).
    static void SetBytes(std::string_view kind, size_t bytes);
    static void AddBytes(std::string_view kind, long long bytes);

    // Times the enclosing block into AddTime(kind).
    class Span {
    public:
        explicit Span(const char* kind);
        ~Span();
        Span(const Span&) = delete;
        Span& operator=(const Span&) = delete;

    private:
        const char* kind_;
        double start_;
    };

    static const std::vector<Step>& steps();
    // The report, one line each: the steps with their time since the start,
    // the step's own time and memory, then the spread work and the data held.
    static std::vector<std::string> Report();
    // Finishes, then writes the report to stderr when `print`, and to the log
    // at its debug level when that is on.
    static void Publish(bool print);
    // Marks `step`, and publishes once the game scene (build index 1) has
    // had its first frame: the runners call it after every frame.
    static void AfterFrame(int activeScene, bool print);

    // Seconds since the process started (before main: the loader's time is in it).
    static double Now();
    // The resident and peak resident memory of the process, in kilobytes.
    static size_t ResidentKb();
    static size_t PeakKb();
    static size_t HeapKb();
};

}  // namespace engine
