#include "engine/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>


namespace engine {
namespace {
struct LogState {
    Signal<LogLevel, const std::string&> sinks{"log sink"};
    bool console = true;
    bool debug = false;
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

std::string ValidUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const auto continuation = [&](size_t i) { return i < text.size() && (byte(i) & 0xC0) == 0x80; };
    for (size_t i = 0; i < text.size();) {
        const unsigned char b = byte(i);
        size_t n = 0;
        bool ok = false;
        if (b < 0x80) {
            n = 1, ok = true;
        } else if (b >= 0xC2 && b <= 0xDF) {
            n = 2, ok = continuation(i + 1);
        } else if (b >= 0xE0 && b <= 0xEF) {
            // No overlong forms (E0 80..9F) and no surrogates (ED A0..BF).
            n = 3, ok = continuation(i + 1) && continuation(i + 2) && !(b == 0xE0 && byte(i + 1) < 0xA0) &&
                        !(b == 0xED && byte(i + 1) > 0x9F);
        } else if (b >= 0xF0 && b <= 0xF4) {
            // No overlong forms (F0 80..8F) and nothing past U+10FFFF (F4 90..).
            n = 4, ok = continuation(i + 1) && continuation(i + 2) && continuation(i + 3) &&
                        !(b == 0xF0 && byte(i + 1) < 0x90) && !(b == 0xF4 && byte(i + 1) > 0x8F);
        }
        if (ok) {
            out.append(text.substr(i, n));
            i += n;
        } else {
            out += "\xEF\xBF\xBD";
            ++i;
        }
    }
    return out;
}

const char* ToString(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "info";
}

void Log::Write(LogLevel level, std::string_view raw) {
    auto& s = State();
    const std::string text = ValidUtf8(raw);
    const std::string_view message = text;
    if (s.console) {
        switch (level) {
            case LogLevel::Info: Console().info("{}", message); break;
            case LogLevel::Warning: Console().warn("{}", message); break;
            case LogLevel::Error: Console().error("{}", message); break;
        }
    }
    if (s.sinks.empty()) return;
    s.sinks.Emit(level, text);
}

void Log::Debug(std::string_view m) {
    auto& s = State();
    if (!s.debug || !s.console) return;
    Console().set_level(spdlog::level::debug);
    Console().debug("{}", ValidUtf8(m));
}
void Log::SetDebugEnabled(bool enabled) { State().debug = enabled; }
bool Log::debugEnabled() { return State().debug; }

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
