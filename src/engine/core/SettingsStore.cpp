#include "engine/core/SettingsStore.h"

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
    return store;
}

void SettingsStore::Open(const std::filesystem::path& file) {
    file_ = file;
    values_.clear();
    dirty_ = false;
    failing_ = false;
    if (file_.empty()) return;
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec)) return;

    std::string problem;
    std::map<std::string, int, std::less<>> read;
    {
        std::ifstream in(file_, std::ios::binary);
        if (!in) {
            problem = "cannot be opened";
        } else {
            std::stringstream buffer;
            buffer << in.rdbuf();
            try {
                const auto json = nlohmann::json::parse(buffer.str());
                if (!json.is_object()) throw std::runtime_error("not a JSON object");
                for (auto it = json.begin(); it != json.end(); ++it) {
                    if (!it.value().is_number_integer())
                        throw std::runtime_error("value of \"" + it.key() + "\" is not a whole number");
                    // Unsigned first: 18446744073709551615 must not wrap round to -1.
                    if (it.value().is_number_unsigned() && it.value().get<unsigned long long>() > INT32_MAX)
                        throw std::runtime_error("value of \"" + it.key() + "\" is out of range");
                    const auto v = it.value().get<long long>();
                    if (v < INT32_MIN || v > INT32_MAX)
                        throw std::runtime_error("value of \"" + it.key() + "\" is out of range");
                    read[it.key()] = static_cast<int>(v);
                }
            } catch (const std::exception& e) {
                problem = e.what();
            }
        }
    }
    if (problem.empty()) {
        values_ = std::move(read);
        return;
    }
    std::filesystem::path backup = file_;
    backup += ".bak";
    std::filesystem::rename(file_, backup, ec);
    Log::Warning("settings file " + file_.string() + " is unreadable (" + problem + "); kept as " +
                 backup.string() + (ec ? " (could not move it: " + ec.message() + ")" : "") +
                 "; using the defaults");
}

int SettingsStore::GetInt(std::string_view key, int defaultValue) const {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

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
    nlohmann::json json = nlohmann::json::object();
    for (auto& [k, v] : values_) json[k] = v;
    const std::string text = json.dump(2) + "\n";

    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    std::filesystem::path temp = file_;
    temp += ".tmp";
    FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) return Fail("settings: cannot write " + temp.string());
    const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size() && std::fflush(f) == 0 &&
                         ::fsync(fileno(f)) == 0;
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
    dirty_ = false;
    failing_ = false;
    return true;
}

}  // namespace engine
