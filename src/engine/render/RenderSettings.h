#pragma once
#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

namespace engine {

enum class FogMode { Linear, Exponential, ExponentialSquared };

// The look of the whole scene: ambient light and distance fog. Set by code
// or from the "render" block of a scene's settings, for example
//   "render": {"fog": true, "fogColor": [0.9, 0.8, 0.7], "fogMode": "linear",
//              "fogStartDistance": 12, "fogEndDistance": 40, "ambientLight": [0.5, 0.5, 0.55],
//              "materials": {"Paper": [1, 1, 0.95], "Ink": [0.2, 0.2, 0.3, 1]}}
// "materials" gives shared materials (Materials::Get) their main colour by
// name, for scenes whose colours come from no palette; the colours stay set
// for the rest of the run, like any change to a shared material.
// Fog blends by the distance from the camera: linearly between the start and
// end distances, or as exp(-density d) / exp(-(density d)^2).
class RenderSettings {
public:
    static inline bool fog = false;
    static inline glm::vec3 fogColor{0.5f, 0.5f, 0.5f};
    static inline FogMode fogMode = FogMode::Linear;
    static inline float fogStartDistance = 0.0f;
    static inline float fogEndDistance = 300.0f;
    static inline float fogDensity = 0.01f;
    static inline glm::vec3 ambientLight{0.4f, 0.4f, 0.4f};

    // Back to the defaults above.
    static void Reset();
    // Reset, then the "render" block of a scene's settings, if any. Bad
    // values are logged as errors and keep their defaults.
    static void ApplySceneSettings(const nlohmann::json& settings);
    // How much of an object's own colour survives the fog at this distance (0..1).
    static float FogFactor(float distance);
};

}  // namespace engine
