#include "engine/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>


namespace engine {
namespace {
struct LogState {
    Signal<LogLevel, const std::string&> sinks{"log sink"};
    bool console = true;
    int reportingFailure = 0;  // a listener's failure is being logged
};
LogState& State() {
    static LogState state;
    return state;
}
// Log lines go to stderr: standard output is kept for what the game prints (the run summary).
spdlog::logger& Console() {
    static std::shared_ptr<spdlog::logger> logger = [] {
        auto l = spdlog::stderr_color_mt("headway");
        l->set_pattern("[%l] %v");
        return l;
    }();
    return *logger;
}
}  // namespace

const char* ToString(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "info";
}

void Log::Write(LogLevel level, std::string_view message) {
    auto& s = State();
    if (s.console) {
        switch (level) {
            case LogLevel::Info: Console().info("{}", message); break;
            case LogLevel::Warning: Console().warn("{}", message); break;
            case LogLevel::Error: Console().error("{}", message); break;
        }
    }
    if (s.sinks.empty()) return;
    const std::string text(message);
    s.sinks.Emit(level, text);
}

void Log::Info(std::string_view m) { Write(LogLevel::Info, m); }
void Log::Warning(std::string_view m) { Write(LogLevel::Warning, m); }
void Log::Error(std::string_view m) { Write(LogLevel::Error, m); }

Subscription Log::AddSink(Sink sink) { return State().sinks.Connect(std::move(sink)); }
void Log::SetConsoleEnabled(bool enabled) { State().console = enabled; }
bool Log::consoleEnabled() { return State().console; }

namespace detail {
void ReportListenerFailure(const std::string& signal, std::string_view what) {
    auto& s = State();
    const std::string line = signal + " listener failed: " + std::string(what);
    // A sink that fails on the very line about a failure goes no further than
    // the console, or the log would report it for ever.
    if (s.reportingFailure > 0) {
        if (s.console) Console().error("{}", line);
        return;
    }
    ++s.reportingFailure;
    Log::Error(line);
    --s.reportingFailure;
}
}  // namespace detail

}  // namespace engine
