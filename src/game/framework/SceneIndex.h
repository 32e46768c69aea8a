#pragma once
#include <filesystem>
#include <string_view>

#include "engine/core/Runtime.h"

namespace Velmo::Tech {

// The build index of the first scene whose file is named `stem` ("game" for
// scenes/draw/game.json, "map"); -1 when the build list has none.
inline int SceneIndex(const engine::Runtime& rt, std::string_view stem) {
    const auto& scenes = rt.buildList();
    for (size_t i = 0; i < scenes.size(); ++i)
        if (std::filesystem::path(scenes[i]).stem() == stem) return static_cast<int>(i);
    return -1;
}

}  // namespace Velmo::Tech
