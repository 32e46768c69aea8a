/*
 * Holds the scene's fog and ambient light in static fields, fills them from JSON and computes the
 * fog blend. ApplySceneSettings resets the fields, then passes each entry of the "render" block to
 * a reader that checks its type and reports failure by returning false. One bad entry is logged
 * and the rest still apply. FogFactor reads whatever the fields hold at the time of the call.
 */
#include "engine/render/RenderSettings.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/Material.h"

namespace engine {
namespace {

bool ReadColor(const nlohmann::json& v, glm::vec3& out) {
    if (!v.is_array() || (v.size() != 3 && v.size() != 4)) return false;
    // A fourth entry passes the size check but is not read here, so a colour with alpha also
    // serves where three components are wanted. The output is written only after the checks, so a
    // rejected value leaves the default in place.
    for (size_t i = 0; i < 3; ++i)
        if (!v[i].is_number()) return false;
    out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
    return true;
}

bool ReadColor(const nlohmann::json& v, glm::vec4& out) {
    glm::vec3 rgb;
    if (!ReadColor(v, rgb)) return false;
    if (v.size() == 4 && !v[3].is_number()) return false;
    // Without a fourth number the colour is opaque: [1, 1, 0.95] gives alpha 1.
    out = {rgb, v.size() == 4 ? v[3].get<float>() : 1.0f};
    return true;
}

// Sets each named material's main colour; false at the first bad entry, the
// entries before it set.
bool ReadMaterials(const nlohmann::json& v) {
    if (!v.is_object()) return false;
    for (auto it = v.begin(); it != v.end(); ++it) {
        glm::vec4 color;
        if (it.key().empty() || !ReadColor(it.value(), color)) return false;
        Materials::Get(it.key())->SetColor("_Color", color);
    }
    return true;
}

bool ReadNumber(const nlohmann::json& v, float& out) {
    if (!v.is_number()) return false;
    out = v.get<float>();
    return true;
}

bool ReadMode(const nlohmann::json& v, FogMode& out) {
    if (!v.is_string()) return false;
    const auto& s = v.get_ref<const std::string&>();
    if (s == "linear") out = FogMode::Linear;
    else if (s == "exponential") out = FogMode::Exponential;
    else if (s == "exponentialSquared") out = FogMode::ExponentialSquared;
    else return false;
    return true;
}

}  // namespace

void RenderSettings::Reset() {
    fog = false;
    fogColor = {0.5f, 0.5f, 0.5f};
    fogMode = FogMode::Linear;
    fogStartDistance = 0.0f;
    fogEndDistance = 300.0f;
    fogDensity = 0.01f;
    ambientLight = {0.4f, 0.4f, 0.4f};
}

void RenderSettings::ApplySceneSettings(const nlohmann::json& settings) {
    // Comes before the early returns, so a scene without a "render" block does not inherit the
    // previous scene's fog. Material colours are not among the fields reset.
    Reset();
    if (!settings.is_object() || !settings.contains("render")) return;
    const nlohmann::json& r = settings["render"];
    if (!r.is_object()) {
        Log::Error("scene settings: \"render\" must be an object");
        return;
    }
    for (auto it = r.begin(); it != r.end(); ++it) {
        const std::string& key = it.key();
        const nlohmann::json& v = it.value();
        bool ok = true;
        if (key == "fog") {
            ok = v.is_boolean();
            if (ok) fog = v.get<bool>();
        } else if (key == "fogColor") ok = ReadColor(v, fogColor);
        else if (key == "fogMode") ok = ReadMode(v, fogMode);
        else if (key == "fogStartDistance") ok = ReadNumber(v, fogStartDistance);
        else if (key == "fogEndDistance") ok = ReadNumber(v, fogEndDistance);
        else if (key == "fogDensity") ok = ReadNumber(v, fogDensity);
        else if (key == "ambientLight") ok = ReadColor(v, ambientLight);
        else if (key == "materials") ok = ReadMaterials(v);
        else {
            Log::Error("scene settings: render." + key + ": unknown field");
            continue;
        }
        if (!ok) Log::Error("scene settings: render." + key + ": bad value " + v.dump());
    }
}

float RenderSettings::FogFactor(float distance) {
    if (!fog) return 1.0f;
    switch (fogMode) {
        case FogMode::Linear: {
            const float span = fogEndDistance - fogStartDistance;
            // Start and end practically coincide, so dividing by the span is avoided and the fog
            // becomes a hard edge: with both at 20, distance 19 gives 1 and 20 gives 0.
            if (std::abs(span) < 1e-6f) return distance < fogEndDistance ? 1.0f : 0.0f;
            // With start 12 and end 40, distance 26 gives 14 / 28 = 0.5; nearer than the start
            // clamps to 1.
            return std::clamp((fogEndDistance - distance) / span, 0.0f, 1.0f);
        }
        case FogMode::Exponential: return std::clamp(std::exp(-fogDensity * distance), 0.0f, 1.0f);
        case FogMode::ExponentialSquared: {
            const float d = fogDensity * distance;
            // The minus binds to the first d, so this is the negated square. Density 0.01 at
            // distance 50 gives exp(-0.25), about 0.78, against 0.61 in the plain exponential
            // mode.
            return std::clamp(std::exp(-d * d), 0.0f, 1.0f);
        }
    }
    return 1.0f;
}

}  // namespace engine
