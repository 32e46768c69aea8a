/*
 * Checks a level description against its bounds, and captures head and goal poses from the running
 * scene into one. Validate stops at the first value out of bounds and throws a DataError with the
 * file and the field's path, such as propConfigs[2].position. The capture functions are separate
 * from it: they need a current Runtime and do not validate what they store.
 */
#include "levels/LevelConfig.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "engine/core/DataError.h"
#include "engine/core/Runtime.h"

namespace {
// %g leaves out trailing zeros, so a limit reads "1000" in a message where std::to_string would
// give "1000.000000".
std::string Number(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
    return text;
}

// The play area of every level lies far inside these bounds; past them the
// physics would run on numbers it cannot hold (see LevelConfig.h).
void CheckVector(const std::string& file, const std::string& field, const glm::vec3& v, float limit, const char* what) {
    // The comparison is negated so that NaN fails too: every comparison with NaN is false, and
    // abs(v) > limit would let it through. A value equal to the limit passes.
    for (int i = 0; i < 3; ++i)
        if (!(std::abs(v[i]) <= limit))
            throw engine::DataError(file, field, std::string(what) + " lies within -" + Number(limit) +
                                                     " and " + Number(limit));
}

void CheckPose(const std::string& file, const std::string& field, const LevelConfig::TransformConfig& t) {
    CheckVector(file, field + ".position", t.position, LevelConfig::kMaxCoordinate, "a position");
    CheckVector(file, field + ".rotation", t.rotation, LevelConfig::kMaxDegrees, "an angle in degrees");
}
}  // namespace

void LevelConfig::Validate(const std::string& file) const {
    // The two lists share one limit: 200 of the older form and 101 by kind make 301 and are
    // refused. Checking this first also bounds the loops below.
    if (propConfigs.size() + propConfigV2s.size() > kMaxProps)
        throw engine::DataError(file, "propConfigV2s",
                                "a level holds at most " + std::to_string(kMaxProps) + " props, not " +
                                    std::to_string(propConfigs.size() + propConfigV2s.size()));
    if (hintText.size() > kMaxHintText)
        throw engine::DataError(file, "hintText",
                                "a hint is one short line of at most " + std::to_string(kMaxHintText) + " characters");
    CheckPose(file, "headTransformConfig", headTransformConfig);
    CheckPose(file, "bodyTransformConfig", bodyTransformConfig);
    // The second pair is checked even when hasSecondHeadBody is false; its default pose of zeros
    // passes.
    CheckPose(file, "headTransformConfig2", headTransformConfig2);
    CheckPose(file, "bodyTransformConfig2", bodyTransformConfig2);
    for (size_t i = 0; i < propConfigs.size(); ++i) {
        const std::string field = "propConfigs[" + std::to_string(i) + "]";
        CheckVector(file, field + ".position", propConfigs[i].position, kMaxCoordinate, "a position");
        CheckVector(file, field + ".rotation", propConfigs[i].rotation, kMaxDegrees, "an angle in degrees");
    }
    for (size_t i = 0; i < propConfigV2s.size(); ++i) {
        const std::string field = "propConfigV2s[" + std::to_string(i) + "]";
        CheckVector(file, field + ".Position", propConfigV2s[i].Position, kMaxCoordinate, "a position");
        CheckVector(file, field + ".Rotation", propConfigV2s[i].Rotation, kMaxDegrees, "an angle in degrees");
        // The limit applies to the absolute value, so zero and negative scales pass.
        CheckVector(file, field + ".Scale", propConfigV2s[i].Scale, kMaxScale, "a scale");
    }
    if (!(inkLength >= 0.0f && inkLength <= kMaxInk))
        throw engine::DataError(file, "inkLength", "the ink lies within 0 and " + Number(kMaxInk));
    // More than three thresholds are accepted, and the loop below checks them all.
    if (starConfigs.size() < 3) throw engine::DataError(file, "starConfigs", "at least three star thresholds are needed");
    // A star is earned with more ink left than its threshold, a fraction of
    // the bar; the first star is the easiest.
    for (size_t k = 0; k < starConfigs.size(); ++k) {
        std::string field = "starConfigs[";
        field += std::to_string(k);
        field += ']';
        const float t = starConfigs[k];
        if (!(t >= 0.0f && t <= 1.0f)) throw engine::DataError(file, field, "a star threshold is a fraction of the ink bar, from 0 to 1");
        // Equal neighbours pass: 0.2, 0.3, 0.3 is accepted, while 0.2, 0.5, 0.3 fails at
        // starConfigs[2]. The range check above has already refused NaN, which this comparison
        // would miss.
        if (k > 0 && t < starConfigs[k - 1])
            throw engine::DataError(file, field, "star thresholds rise from the first star to the last");
    }
}

namespace {
LevelConfig::TransformConfig Capture(engine::GameObject* o) {
    return {o->transform().position(), o->transform().eulerAngles()};
}

// n counts from 0, and the message knows only "first" and "second", so callers pass 0 or 1. Which
// object comes first is decided by the order FindAllWithTag returns.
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
    // Capturing a second pair also switches it on; BuildHeadBody1 leaves hasHeadBody as it is.
    levelConfig.hasSecondHeadBody = true;
    levelConfig.headTransformConfig2 = Capture(Nth("Head", 1));
    levelConfig.bodyTransformConfig2 = Capture(Nth("Goal", 1));
}
