/*
 * Splices star thresholds into a level's JSON text without writing the JSON out again. The text is
 * parsed once, only to check it, and then walked character by character to find the span of the
 * old list, so spacing and key order outside that span survive. The file version reads the whole
 * level, applies the text version and replaces the file only when the text differs.
 */
#include "tools/levelcheck/StarWriter.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

namespace {
// Trims what three decimals leave over: 0.5 prints as "0.500" and becomes "0.5", 2 goes from
// "2.000" through "2." to "2".
std::string Number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", std::round(v * 1000.0) / 1000.0);
    std::string s = buf;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    // A tiny negative such as -0.0001 rounds to minus zero and would print as "-0".
    return s == "-0" ? "0" : s;
}

std::string List(const std::vector<double>& stars) {
    std::string out = "[";
    for (size_t i = 0; i < stars.size(); ++i) out += (i ? ", " : "") + Number(stars[i]);
    return out + "]";
}

// Where a JSON string that starts at `open` (its opening quote) ends: just past its closing quote.
size_t StringEnd(const std::string& text, size_t open) {
    for (size_t i = open + 1; i < text.size(); ++i) {
        // Skips the character after a backslash, so an escaped quote does not end the string.
        if (text[i] == '\\') ++i;
        else if (text[i] == '"') return i + 1;
    }
    throw std::runtime_error("a string in the level is not closed");
}
}  // namespace

std::string WithStarConfigs(const std::string& levelText, const std::vector<double>& stars) {
    nlohmann::json level;
    try {
        // Parsing first means the walk below can count on balanced brackets and closed strings.
        level = nlohmann::json::parse(levelText);
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(std::string("the level is not JSON: ") + e.what());
    }
    if (!level.is_object()) throw std::runtime_error("the level is not a JSON object");
    if (level.contains("starConfigs")) {
        const auto& old = level["starConfigs"];
        if (!old.is_array()) throw std::runtime_error("the level's starConfigs is not a list");
        for (const auto& v : old)
            if (!v.is_number()) throw std::runtime_error("the level's starConfigs holds something other than numbers");
    }
    // Find the top-level key: walk the text, counting depth, skipping strings.
    int depth = 0;
    for (size_t i = 0; i < levelText.size(); ++i) {
        const char c = levelText[i];
        if (c == '"') {
            const size_t end = StringEnd(levelText, i);
            // The depth test passes over a key of the same name inside a nested object.
            if (depth == 1 && levelText.compare(i, end - i, "\"starConfigs\"") == 0) {
                size_t colon = levelText.find(':', end);
                size_t open = levelText.find('[', colon);
                size_t close = levelText.find(']', open);  // a list of numbers holds no bracket
                // A find that starts at npos returns npos, so a miss carries through and one test
                // covers all three.
                if (colon == std::string::npos || open == std::string::npos || close == std::string::npos)
                    throw std::runtime_error("the level's starConfigs cannot be found in its text");
                return levelText.substr(0, open) + List(stars) + levelText.substr(close + 1);
            }
            // The loop's own step then lands just past the closing quote, so brackets inside
            // strings never change the depth.
            i = end - 1;
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    // No such field yet: the first one, on a line of its own when the object's fields are on lines.
    const size_t brace = levelText.find('{');
    // True when a line break comes before the first quote after the brace; "{}" has neither and
    // stays on one line.
    const bool onLines = levelText.find('\n', brace) < levelText.find('"', brace);
    std::string field = "\"starConfigs\": " + List(stars);
    if (!level.empty()) field += ",";
    const std::string insert = onLines ? "\n  " + field : field + (level.empty() ? "" : " ");
    return levelText.substr(0, brace + 1) + insert + levelText.substr(brace + 1);
}

bool WriteStarConfigs(const std::filesystem::path& levelFile, const std::vector<double>& stars) {
    std::ifstream in(levelFile, std::ios::binary);
    if (!in) throw std::runtime_error(levelFile.string() + ": cannot be read");
    std::stringstream text;
    text << in.rdbuf();
    const std::string before = text.str();
    const std::string after = WithStarConfigs(before, stars);
    if (after == before) return false;
    const std::filesystem::path temp = levelFile.string() + ".tmp";
    {
        // The inner block closes the stream before the rename, and the flush brings a write error
        // out while the old level is still in place.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out || !(out << after) || !out.flush()) throw std::runtime_error(temp.string() + ": cannot be written");
    }
    std::filesystem::rename(temp, levelFile);
    return true;
}
