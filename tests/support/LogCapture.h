#pragma once
// The log as a test sees it: every line with its level, recorded into a
// fixture's list while the capture lives, with the console kept quiet.
#include <string>
#include <vector>

#include "engine/core/Log.h"

struct LogLine {
    engine::LogLevel level;
    std::string message;
};

class LogCapture {
public:
    explicit LogCapture(std::vector<LogLine>& into)
        : sink_(engine::Log::AddSink(
              [&into](engine::LogLevel level, const std::string& m) { into.push_back({level, m}); })) {
        engine::Log::SetConsoleEnabled(false);
    }
    ~LogCapture() {
        sink_.Reset();
        engine::Log::SetConsoleEnabled(true);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

private:
    engine::Subscription sink_;
};

// The messages of `log` at `level`, in order.
inline std::vector<std::string> MessagesAt(const std::vector<LogLine>& log, engine::LogLevel level) {
    std::vector<std::string> out;
    for (const LogLine& l : log)
        if (l.level == level) out.push_back(l.message);
    return out;
}
