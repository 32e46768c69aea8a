#include "engine/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <map>

namespace engine {
namespace {
struct LogState {
    std::map<int, Log::Sink> sinks;
    int next = 1;
    bool console = true;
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
    // Copy so a sink may remove itself while being called.
    auto sinks = s.sinks;
    for (auto& [token, sink] : sinks) sink(level, text);
}

void Log::Info(std::string_view m) { Write(LogLevel::Info, m); }
void Log::Warning(std::string_view m) { Write(LogLevel::Warning, m); }
void Log::Error(std::string_view m) { Write(LogLevel::Error, m); }

int Log::AddSink(Sink sink) {
    auto& s = State();
    const int token = s.next++;
    s.sinks.emplace(token, std::move(sink));
    return token;
}

void Log::RemoveSink(int token) { State().sinks.erase(token); }
void Log::SetConsoleEnabled(bool enabled) { State().console = enabled; }
bool Log::consoleEnabled() { return State().console; }

}  // namespace engine
