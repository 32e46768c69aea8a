#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace engine {

// The player's persistent integer key-value store: one JSON object of 32-bit
// whole numbers in a regular file. A save writes a temporary file, flushes it,
// renames it over the old one and flushes the folder, so a crash or a power
// cut leaves the old file or the new one, never half of one. A file that
// cannot be read (not JSON, a value out of range, a FIFO or a folder in its
// place) is moved aside to the first free "<file>.bak", "<file>.bak.1", ...,
// reported once as a warning, and the defaults apply; one that cannot be
// moved aside is never saved over. A temporary file left by a save that was
// cut short is removed on opening (or reported once when it cannot be).
class SettingsStore {
public:
    // The store the game uses.
    static SettingsStore& Get();

    // Opens (and reads) the store kept in `file`; an empty path keeps it in memory only.
    void Open(const std::filesystem::path& file);
    const std::filesystem::path& file() const { return file_; }

    int GetInt(std::string_view key, int defaultValue = 0) const;
    void SetInt(std::string_view key, int value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Writes the file; false when it cannot. The first failure is an error in
    // the log; later ones stay quiet until a save succeeds again (a folder that
    // cannot be written fails every save). A store that holds what was last
    // read or saved has nothing to write.
    bool Save();
    // The folder is known to be read-only (the player has been told): saves
    // still fail, without an error each.
    void MarkUnwritable() { failing_ = true; }
    // The file read at Open holds something the game cannot use (a value out
    // of the range its key allows): treated like an unreadable file.
    void SetAside(const std::string& problem);

    const std::map<std::string, int, std::less<>>& values() const { return values_; }

private:
    std::filesystem::path file_;
    std::map<std::string, int, std::less<>> values_;
    bool dirty_ = false;
    bool failing_ = false;
    bool keepOff_ = false;  // the unreadable file is still in place: never save over it
    bool Fail(const std::string& message);
    void ClearStaleTemp();
};

}  // namespace engine
