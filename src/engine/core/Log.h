#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Signal.h"

namespace engine {

enum class LogLevel { Info, Warning, Error };

// `text` as valid UTF-8: every byte that does not belong to a well-formed
// sequence (a file name from a foreign disk, a stray byte in a data file)
// becomes U+FFFD. Log lines pass through it, so the run summary, which is
// JSON, can always be written.
std::string ValidUtf8(std::string_view text);

// The engine's console log. Lines go to stderr through spdlog and to every
// registered sink (the headless runner keeps warnings and errors for its summary).
class Log {
public:
    using Sink = std::function<void(LogLevel, const std::string&)>;

    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);
    // The debug level: console only (no sink hears it, so no summary holds
    // it), and only once turned on (--log-level debug).
    static void Debug(std::string_view message);
    static void SetDebugEnabled(bool enabled);
    static bool debugEnabled();

    // The sink hears every line while the subscription lives.
    static Subscription AddSink(Sink sink);
    // Quiet mode keeps lines out of stderr (sinks still see them).
    static void SetConsoleEnabled(bool enabled);
    static bool consoleEnabled();
};

const char* ToString(LogLevel level);

}  // namespace engine
