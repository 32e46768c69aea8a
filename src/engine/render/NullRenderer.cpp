/*
 * Hands scene settings to the static RenderSettings, which resets before applying them.
 */
#include "engine/render/NullRenderer.h"

#include "engine/render/RenderSettings.h"

namespace engine {

void NullRenderer::OnSceneSettings(const nlohmann::json& settings) { RenderSettings::ApplySceneSettings(settings); }

}  // namespace engine
