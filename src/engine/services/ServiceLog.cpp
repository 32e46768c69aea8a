/*
 * Passes each event to the Recorder, then appends it as a JSON line to a file that is rotated by
 * size. Folder, stream, byte count and the enabled switch are process-wide, so Append must not run
 * on two threads at once. SetFolder only closes the old stream; the next Append opens the new
 * file.
 */
#include "engine/services/ServiceLog.h"

#include <cstdint>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Recorder.h"

namespace engine {
namespace {
std::filesystem::path& Folder() {
    static std::filesystem::path folder;
    return folder;
}
// Kept open for the run: one line per event, flushed at once.
std::ofstream& Stream() {
    static std::ofstream stream;
    return stream;
}
// Bytes in the open file.
std::uintmax_t& Size() {
    static std::uintmax_t size = 0;
    return size;
}

// analytics.jsonl -> .1 -> .2 -> ... ; the oldest beyond kKeptFiles goes.
void Rotate(const std::filesystem::path& file) {
    std::error_code ec;
    const auto numbered = [&](int n) {
        std::filesystem::path p = file;
        p += "." + std::to_string(n);
        return p;
    };
    // Works from the oldest down so that no rename lands on a file still to be moved: with
    // kKeptFiles at 3, .3 is removed, .2 becomes .3, .1 becomes .2, then the live file becomes .1.
    // Errors are ignored, as numbered files may not exist yet.
    std::filesystem::remove(numbered(ServiceLog::kKeptFiles), ec);
    for (int n = ServiceLog::kKeptFiles - 1; n >= 1; --n) std::filesystem::rename(numbered(n), numbered(n + 1), ec);
    std::filesystem::rename(file, numbered(1), ec);
}
}  // namespace

namespace {
bool& Enabled() {
    static bool enabled = true;
    return enabled;
}
}  // namespace

void ServiceLog::SetEnabled(bool enabled) { Enabled() = enabled; }

bool ServiceLog::enabled() { return Enabled(); }

void ServiceLog::SetFolder(const std::filesystem::path& folder) {
    Folder() = folder;
    if (Stream().is_open()) Stream().close();
    Stream().clear();
}

std::filesystem::path ServiceLog::File() { return Folder().empty() ? std::filesystem::path{} : Folder() / "analytics.jsonl"; }

void ServiceLog::Append(const nlohmann::json& event) {
    if (!Enabled()) return;
    Recorder::Record("analytics", event);
    if (Folder().empty()) return;
    std::ofstream& out = Stream();
    // Invalid UTF-8 is replaced, where the default handler would throw.
    const std::string line = event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + '\n';
    // The check for a non-empty file lets a line longer than the limit be written without rotating
    // an empty file.
    if (out.is_open() && Size() + line.size() > kMaxBytes && Size() > 0) {
        out.close();
        Rotate(File());
    }
    if (!out.is_open()) {
        std::error_code ec;
        std::filesystem::create_directories(Folder(), ec);
        // Continues the count of an existing file. On error, such as no file yet, file_size
        // returns the largest value, hence the reset to 0.
        Size() = std::filesystem::file_size(File(), ec);
        if (ec) Size() = 0;
        if (Size() + line.size() > kMaxBytes && Size() > 0) {
            Rotate(File());
            Size() = 0;
        }
        out.clear();
        out.open(File(), std::ios::app | std::ios::binary);
    }
    if (!out) {
        static bool warned = false;
        if (!warned) Log::Warning("analytics: cannot write " + File().string());
        warned = true;
        return;
    }
    out << line;
    out.flush();
    Size() += line.size();
}

}  // namespace engine
