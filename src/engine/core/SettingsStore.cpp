/*
 * Holds integer settings in a map and copies them to a JSON file on request. Open resets the store
 * and reads the file into a separate map, which replaces the values only if the whole file passes;
 * otherwise SetAside tries to move the file away. The setters touch memory alone and raise dirty_,
 * without which Save writes nothing. failing_ mutes repeated errors, and keepOff_ blocks saves
 * until the next Open.
 */
#include "engine/core/SettingsStore.h"

#include <fcntl.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>
#include <unistd.h>

#include "engine/core/Log.h"

namespace engine {

SettingsStore& SettingsStore::Get() {
    static SettingsStore store;
    // Until Open is called the file path is empty, so values live in memory and Save returns true
    // without writing.
    return store;
}

namespace {
namespace fs = std::filesystem;

// The first free name beside `file` for a copy kept aside: "<file>.bak", then
// "<file>.bak.1", "<file>.bak.2", ... An earlier copy is never replaced.
fs::path FreeBackupName(const fs::path& file) {
    for (int n = 0; n < 1000; ++n) {
        fs::path candidate = file;
        candidate += n == 0 ? std::string(".bak") : ".bak." + std::to_string(n);
        std::error_code ec;
        // symlink_status looks at the link itself, so even a link to nothing counts as a taken
        // name.
        if (!fs::exists(fs::symlink_status(candidate, ec))) return candidate;
    }
    // All 1000 names are taken; SetAside treats the empty path as a failed move.
    return {};
}

// The rename of a save is only durable once the folder that holds the name is on disk too.
void SyncFolder(const fs::path& folder) {
    // A bare file name has an empty parent path, which stands for the current folder.
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Returns why the file is unusable, or an empty string when it passed. Entries before a bad one
// are already stored: {"a": 1, "b": 2.5} stores a, then fails on b, so the caller must drop the
// map on a problem.
std::string ReadProblem(const fs::path& file, std::map<std::string, int, std::less<>>& read) {
    std::error_code ec;
    // A FIFO would block the start for ever, a folder reads as nothing at all.
    const auto status = fs::status(file, ec);
    if (ec || !fs::is_regular_file(status)) return "not a regular file";
    std::ifstream in(file, std::ios::binary);
    if (!in) return "cannot be opened";
    std::stringstream buffer;
    buffer << in.rdbuf();
    try {
        const auto json = nlohmann::json::parse(buffer.str());
        if (!json.is_object()) return "not a JSON object";
        for (auto it = json.begin(); it != json.end(); ++it) {
            if (!it.value().is_number_integer()) return "value of \"" + it.key() + "\" is not a whole number";
            // Unsigned first: 18446744073709551615 must not wrap round to -1.
            if (it.value().is_number_unsigned() && it.value().get<unsigned long long>() > INT32_MAX)
                return "value of \"" + it.key() + "\" is out of range";
            const auto v = it.value().get<long long>();
            if (v < INT32_MIN || v > INT32_MAX) return "value of \"" + it.key() + "\" is out of range";
            read[it.key()] = static_cast<int>(v);
        }
    } catch (const std::exception& e) {
        return ValidUtf8(e.what());
    }
    return {};
}
}  // namespace

void SettingsStore::Open(const std::filesystem::path& file) {
    file_ = file;
    values_.clear();
    dirty_ = false;
    failing_ = false;
    keepOff_ = false;
    if (file_.empty()) return;
    // Has to follow the flag resets, because it may set failing_, and come before the early return
    // below, so that a leftover is cleared even when there is no settings file yet.
    ClearStaleTemp();
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(file_, ec))) return;

    std::map<std::string, int, std::less<>> read;
    const std::string problem = ReadProblem(file_, read);
    if (problem.empty()) {
        values_ = std::move(read);
        return;
    }
    SetAside(problem);
}

void SettingsStore::SetAside(const std::string& problem) {
    values_.clear();
    dirty_ = false;
    std::error_code exists;
    // With no file in place, as on a second call after the first moved it, only the warning
    // remains to be given.
    if (file_.empty() || !fs::exists(fs::symlink_status(file_, exists))) {
        Log::Warning("settings " + (file_.empty() ? std::string("in memory") : file_.string()) + " are unusable (" +
                     problem + "); using the defaults");
        return;
    }
    const fs::path backup = FreeBackupName(file_);
    std::error_code ec;
    if (!backup.empty()) fs::rename(file_, backup, ec);
    if (backup.empty() || ec) {
        // Not kept aside: then it must not be saved over either.
        keepOff_ = true;
        Log::Warning("settings file " + file_.string() + " is unreadable (" + problem + ") and could not be kept aside" +
                     (ec ? " (" + ec.message() + ")" : "") + "; using the defaults, and nothing is saved over it");
        return;
    }
    Log::Warning("settings file " + file_.string() + " is unreadable (" + problem + "); kept as " + backup.string() +
                 "; using the defaults");
}

void SettingsStore::ClearStaleTemp() {
    fs::path temp = file_;
    temp += ".tmp";
    std::error_code ec;
    const auto status = fs::symlink_status(temp, ec);
    if (!fs::exists(status)) return;
    // Left by a save that was cut short. Only the game writes this name; a
    // folder is removed only when empty.
    fs::remove(temp, ec);
    if (fs::exists(fs::symlink_status(temp, ec))) {
        Log::Warning("settings: " + temp.string() + " is in the way of every save; remove it to keep progress");
        failing_ = true;  // the saves that fail because of it stay quiet
    }
}

int SettingsStore::GetInt(std::string_view key, int defaultValue) const {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

// Storing the value already held leaves dirty_ alone, so the next Save can skip the disk.
void SettingsStore::SetInt(std::string_view key, int value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), value);
        dirty_ = true;
    } else if (it->second != value) {
        it->second = value;
        dirty_ = true;
    }
}

bool SettingsStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void SettingsStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        values_.erase(it);
        dirty_ = true;
    }
}

void SettingsStore::DeleteAll() {
    // An earlier unsaved change must survive: once the last key is deleted but not saved, the map
    // is empty while the file still holds that key.
    dirty_ = dirty_ || !values_.empty();
    values_.clear();
}

bool SettingsStore::Fail(const std::string& message) {
    if (!failing_) Log::Error(message);
    failing_ = true;
    return false;
}

bool SettingsStore::Save() {
    if (file_.empty() || !dirty_) return true;
    if (keepOff_) return Fail("settings: not saving over " + file_.string() + ", which could not be kept aside");
    nlohmann::json json = nlohmann::json::object();
    for (auto& [k, v] : values_) json[k] = v;
    const std::string text = json.dump(2) + "\n";

    std::error_code ec;
    // The error is not checked here: if the folder is missing, the fopen below fails and reports
    // it.
    std::filesystem::create_directories(file_.parent_path(), ec);
    std::filesystem::path temp = file_;
    temp += ".tmp";
    FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) return Fail("settings: cannot write " + temp.string());
    // The order matters: fflush hands the bytes to the system, fsync puts them on disk, and only
    // then may the rename show them under the real name.
    const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size() && std::fflush(f) == 0 &&
                         ::fsync(fileno(f)) == 0;
    // Closes the file even after a failed write, and a failed close counts as a failed save.
    const bool closed = std::fclose(f) == 0;
    if (!written || !closed) {
        std::filesystem::remove(temp, ec);
        return Fail("settings: writing " + temp.string() + " failed");
    }
    std::filesystem::rename(temp, file_, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        return Fail("settings: cannot replace " + file_.string() + ": " + ec.message());
    }
    SyncFolder(file_.parent_path());
    // Failed saves return before this point, so dirty_ stays set and the next Save tries again.
    dirty_ = false;
    failing_ = false;
    return true;
}

}  // namespace engine
