#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace engine {

// The player's persistent integer key-value store: one JSON object in a file.
// A save writes a temporary file, flushes it and renames it over the old one,
// so a crash never leaves half a file. A file that cannot be read is moved
// aside to "<file>.bak", reported once as a warning, and the defaults apply.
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

    const std::map<std::string, int, std::less<>>& values() const { return values_; }

private:
    std::filesystem::path file_;
    std::map<std::string, int, std::less<>> values_;
    bool dirty_ = false;
    bool failing_ = false;
    bool Fail(const std::string& message);
};

}  // namespace engine
