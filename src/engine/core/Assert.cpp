#include "engine/core/Assert.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"

namespace engine::detail {

void AssertFailed(const char* condition, const char* file, int line, std::string_view message) {
    std::string text = "assertion failed: ";
    text += condition;
    text += " at ";
    text += file;
    text += ':';
    text += std::to_string(line);
    text += ": ";
    text += message;
    Log::Error(text);
    // The program is about to stop: the line reaches stderr even when the
    // console log is quiet.
    if (!Log::consoleEnabled()) std::fprintf(stderr, "[error] %s\n", text.c_str());
    std::fflush(stderr);
    std::abort();
}

}  // namespace engine::detail
