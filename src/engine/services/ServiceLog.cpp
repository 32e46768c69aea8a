#include "engine/services/ServiceLog.h"

#include <fstream>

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
}  // namespace

void ServiceLog::SetFolder(const std::filesystem::path& folder) {
    Folder() = folder;
    if (Stream().is_open()) Stream().close();
    Stream().clear();
}

std::filesystem::path ServiceLog::File() { return Folder().empty() ? std::filesystem::path{} : Folder() / "analytics.jsonl"; }

void ServiceLog::Append(const nlohmann::json& event) {
    Recorder::Record("analytics", event);
    if (Folder().empty()) return;
    std::ofstream& out = Stream();
    if (!out.is_open()) {
        std::error_code ec;
        std::filesystem::create_directories(Folder(), ec);
        out.clear();
        out.open(File(), std::ios::app | std::ios::binary);
    }
    if (!out) {
        static bool warned = false;
        if (!warned) Log::Warning("analytics: cannot write " + File().string());
        warned = true;
        return;
    }
    out << event.dump() << '\n';
    out.flush();
}

}  // namespace engine
