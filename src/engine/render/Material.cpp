/*
 * Creates a named material on first request and hands out the same one until Clear, which leaves
 * materials still held elsewhere alive.
 */
#include "engine/render/Material.h"

namespace engine {
namespace {
std::map<std::string, std::shared_ptr<Material>>& All() {
    static std::map<std::string, std::shared_ptr<Material>> all;
    return all;
}
}  // namespace

std::shared_ptr<Material> Materials::Get(const std::string& name) {
    auto& slot = All()[name];
    if (!slot) slot = std::make_shared<Material>(name);
    return slot;
}

void Materials::Clear() { All().clear(); }

}  // namespace engine
