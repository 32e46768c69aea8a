/*
 * Reads a solution from a JSON list of actions and keeps only the strokes, in file order. Load
 * checks each shape, count and number before using it and throws at the first one that is wrong,
 * so a caller gets a complete solution or none. A list without strokes still loads, with an empty
 * result.
 */
#include "levels/LevelSolution.h"

#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/Assets.h"
#include "engine/core/DataError.h"

namespace {
// The limit holds on both sides of zero. Points are checked here as doubles, before they are
// narrowed to float.
double Number(const nlohmann::json& j, const std::string& file, const std::string& field, double limit) {
    if (!j.is_number()) throw engine::DataError(file, field, "expected a number");
    const double v = j.get<double>();
    if (!std::isfinite(v) || std::abs(v) > limit)
        throw engine::DataError(file, field, "must lie within -" + std::to_string(static_cast<long>(limit)) + " and " +
                                                 std::to_string(static_cast<long>(limit)));
    return v;
}
}  // namespace

bool LevelSolution::Exists(const std::string& name) {
    std::error_code ec;
    // With the error code overload, a failed file query gives false instead of throwing.
    return std::filesystem::is_regular_file(engine::Assets::Resolve(name), ec);
}

std::shared_ptr<const LevelSolution> LevelSolution::Load(const std::string& name) {
    const std::string file = engine::Assets::DisplayName(name);
    const auto json = engine::Assets::LoadJson(name);
    if (!json || !json->is_array()) throw engine::DataError(file, "", "expected a list of actions");
    auto solution = std::make_shared<LevelSolution>();
    for (size_t i = 0; i < json->size(); ++i) {
        const nlohmann::json& a = (*json)[i];
        const std::string at = "[" + std::to_string(i) + "]";
        if (!a.is_object()) throw engine::DataError(file, at, "expected an action object");
        // Other actions are skipped but still counted in i, so "[3]" in a message is the fourth
        // entry of the file, not the fourth stroke.
        if (a.value("type", std::string()) != "stroke") continue;
        if (solution->strokes.size() >= kMaxStrokes)
            throw engine::DataError(file, at, "more than " + std::to_string(kMaxStrokes) + " strokes");
        Stroke stroke;
        // A missing time counts as 0, but one that is present and not a number is an error.
        stroke.t = a.contains("t") ? Number(a["t"], file, at + ".t", 86400.0) : 0.0;
        stroke.duration = a.contains("duration") ? Number(a["duration"], file, at + ".duration", 60.0) : 0.0;
        // contains() has to come first: operator[] on a const object needs the key to exist.
        if (!a.contains("world") || !a["world"].is_array() || a["world"].empty())
            throw engine::DataError(file, at + ".world", "expected a list of [x, y] points");
        // Checked before the loop, so an oversized list is refused without reading its points.
        if (a["world"].size() > kMaxPoints)
            throw engine::DataError(file, at + ".world", "more than " + std::to_string(kMaxPoints) + " points");
        for (size_t k = 0; k < a["world"].size(); ++k) {
            const nlohmann::json& p = a["world"][k];
            const std::string field = at + ".world[" + std::to_string(k) + "]";
            if (!p.is_array() || p.size() != 2) throw engine::DataError(file, field, "expected [x, y]");
            stroke.points.emplace_back(static_cast<float>(Number(p[0], file, field, kMaxCoordinate)),
                                       static_cast<float>(Number(p[1], file, field, kMaxCoordinate)));
        }
        solution->strokes.push_back(std::move(stroke));
    }
    return solution;
}
