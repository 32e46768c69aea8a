#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Template.h"

namespace engine {

class Runtime;

// Scenes as data: a build list file names the scene files in build order; a
// scene file holds a settings block and its root objects.
class SceneLoader {
public:
    // Reads the build list (e.g. "scenes/draw/build.json") and makes the
    // runtime build its scenes from their files. Throws DataError.
    static void Install(Runtime& rt, std::string_view buildListName);
    // Reads and checks a scene file without building it. Throws DataError.
    static void Check(std::string_view sceneName);
    // Creates the objects of a scene file, wakes them in order, and returns the roots.
    static std::vector<GameObject*> Build(Runtime& rt, std::string_view sceneName);
    // Reads ahead what building the scene will read: every data file
    // ("....json") and template its file names, and those they name in turn,
    // parsed into the asset caches, so that the build itself finds them
    // there. Changes nothing the build gives: a file that cannot be read is
    // left alone here, and the build reports it as it would have. Returns
    // the number of files now in the caches on the scene's behalf.
    static size_t Prefetch(std::string_view sceneName);
};

}  // namespace engine
