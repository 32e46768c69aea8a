#include "levels/LevelConfig.h"

#include <stdexcept>

#include "engine/core/DataError.h"
#include "engine/core/Runtime.h"

void LevelConfig::Validate(const std::string& file) const {
    if (starConfigs.size() < 3) throw engine::DataError(file, "starConfigs", "at least three star thresholds are needed");
    // A star is earned with more ink left than its threshold, a fraction of
    // the bar; the first star is the easiest.
    for (size_t k = 0; k < starConfigs.size(); ++k) {
        std::string field = "starConfigs[";
        field += std::to_string(k);
        field += ']';
        const float t = starConfigs[k];
        if (!(t >= 0.0f && t <= 1.0f)) throw engine::DataError(file, field, "a star threshold is a fraction of the ink bar, from 0 to 1");
        if (k > 0 && t < starConfigs[k - 1])
            throw engine::DataError(file, field, "star thresholds rise from the first star to the last");
    }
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
