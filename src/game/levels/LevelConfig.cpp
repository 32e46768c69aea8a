#include "levels/LevelConfig.h"

#include <stdexcept>

#include "engine/core/Runtime.h"

void LevelConfig::Validate(const std::string& file) const {
    if (starConfigs.size() < 3) throw engine::DataError(file, "starConfigs", "at least three star thresholds are needed");
}

namespace {
LevelConfig::TransformConfig Capture(engine::GameObject* o) {
    return {o->transform().position(), o->transform().eulerAngles()};
}

engine::GameObject* Nth(const char* tag, size_t n) {
    auto all = engine::Runtime::Current()->FindAllWithTag(tag);
    if (all.size() <= n)
        throw std::out_of_range(std::string("no ") + (n == 0 ? "first" : "second") + " object tagged \"" + tag + "\"");
    return all[n];
}
}  // namespace

void LevelConfig::BuildHeadBody1(LevelConfig& levelConfig) {
    levelConfig.headTransformConfig = Capture(Nth("Head", 0));
    levelConfig.bodyTransformConfig = Capture(Nth("Goal", 0));
}

void LevelConfig::BuildHeadBody2(LevelConfig& levelConfig) {
    levelConfig.hasSecondHeadBody = true;
    levelConfig.headTransformConfig2 = Capture(Nth("Head", 1));
    levelConfig.bodyTransformConfig2 = Capture(Nth("Goal", 1));
}
