#pragma once
#include <filesystem>
#include <string>
#include <vector>

// Writes star thresholds into a level file, so a designer takes the checker's
// suggestion without copying numbers by hand.

// `levelText` (a level file's JSON object) with its "starConfigs" set to
// `stars`, written as one line of numbers to 0.001 ("[0, 0.257, 0.515]").
// Everything else in the text stays as it was, byte for byte; a level without
// the field gets it as its first field. Throws std::runtime_error when the
// text is not a JSON object or its starConfigs is not a list of numbers.
std::string WithStarConfigs(const std::string& levelText, const std::vector<double>& stars);

// The same on a file: read, changed and written back through a temporary file
// renamed over it. Returns whether the file changed.
bool WriteStarConfigs(const std::filesystem::path& levelFile, const std::vector<double>& stars);
