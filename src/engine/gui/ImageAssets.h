#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/Image.h"

namespace engine {

// Interface images by name. Code may register an image under a name (made at
// run time); any other name is an image file in the data folder, JSON like
// every asset: a palette of one-character keys and rows of those keys, top
// row first:
//   {"width": 3, "height": 2,
//    "palette": {"#": [1, 0.8, 0, 1], ".": [0, 0, 0, 0]},
//    "rows": ["#.#", ".#."]}
class ImageAssets {
public:
    static void Register(std::string name, std::shared_ptr<const Image> image);
    // Throws DataError for a missing or malformed file. Cached for the run.
    static std::shared_ptr<const Image> Load(std::string_view name);
    static void Clear();
};

}  // namespace engine
