#pragma once
// What the headless frame benchmarks share: the frame time, the 120 Hz
// budget they are measured against, the level they play, percentiles of the
// sampled frames and a temporary data folder.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/Options.h"

namespace bench {

constexpr double kDt = 1.0 / 60.0;
constexpr double kBudgetMs = 1000.0 / 120.0;

// A floor across the view, the head dropped onto it, its body out of reach on
// a high ledge so that the level stays in play.
inline const char* kFrameLevel = R"({
  "headBodyName": "BoyWithCap",
  "headTransformConfig": {"position": [0, 11, 0], "rotation": [0, 0, 0]},
  "bodyTransformConfig": {"position": [5.5, 17.25, 0], "rotation": [0, 0, 0]},
  "kinematicHeadTillStart": false,
  "propConfigV2s": [
    {"PropName": "StaticPlatform1", "Position": [0, 0, 0], "Scale": [13.5, 0.5, 1]},
    {"PropName": "StaticPlatform1", "Position": [5.5, 17, 0], "Scale": [2, 0.5, 1]}
  ],
  "starConfigs": [0.2, 0.4, 0.6],
  "inkLength": 80
})";

// The value below which a share p of the samples lie (0 for no samples).
inline double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())));
    return v[i];
}

// A fresh folder under /tmp, removed with everything in it.
struct TempFolder {
    std::filesystem::path path;
    explicit TempFolder(const std::string& name) {
        std::string pattern = "/tmp/headway-" + name + "-XXXXXX";
        path = mkdtemp(pattern.data());
    }
    ~TempFolder() { std::filesystem::remove_all(path); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
};

// A headless run of kFrameLevel, its level file and data folder in `dir`.
inline Options FrameLevelOptions(const TempFolder& dir) {
    const auto levelFile = dir.path / "level.json";
    std::ofstream(levelFile) << kFrameLevel;
    Options o;
    o.headless = true;
    o.dataDir = dir.path / "data";
    o.levelFile = levelFile;
    return o;
}

}  // namespace bench
