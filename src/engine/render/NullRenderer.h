#pragma once
#include <nlohmann/json_fwd.hpp>

#include "engine/core/System.h"

namespace engine {

// The renderer of headless runs: takes the scenes' render settings like the
// GL renderer, so that game code reads the same RenderSettings, and draws
// nothing.
class NullRenderer : public System {
public:
    void OnSceneSettings(const nlohmann::json& settings) override;
    void Draw() override {}
};

}  // namespace engine
