/*
 * Holds the one haptics device that callers reach through Haptics::Device, and turns plays on the
 * recording device into Recorder entries. Slot owns the device and is never left empty, so Device
 * can dereference it without a check.
 */
#include "engine/services/Haptics.h"

#include "engine/core/Time.h"
#include "engine/core/Recorder.h"

namespace engine {
namespace {
std::unique_ptr<HapticsDevice>& Slot() {
    // Built on first use, so it is ready even if another file's static initialiser asks for it.
    static std::unique_ptr<HapticsDevice> device = std::make_unique<DesktopHaptics>();
    return device;
}
}  // namespace

std::string_view ToString(HapticPreset p) {
    switch (p) {
        case HapticPreset::Selection: return "Selection";
        case HapticPreset::Success: return "Success";
        case HapticPreset::Warning: return "Warning";
        case HapticPreset::Failure: return "Failure";
        case HapticPreset::LightImpact: return "LightImpact";
        case HapticPreset::MediumImpact: return "MediumImpact";
        case HapticPreset::HeavyImpact: return "HeavyImpact";
        case HapticPreset::RigidImpact: return "RigidImpact";
        case HapticPreset::SoftImpact: return "SoftImpact";
    }
    return "?";
}

void RecordingHaptics::Play(HapticPreset preset) {
    Recorder::Record("haptics", {{"name", std::string(ToString(preset))}, {"time", Time::time()}});
}

void RecordingHaptics::PlayTransient(float intensity, float sharpness) {
    Recorder::Record("haptics", {{"name", "Transient"},
                                 {"time", Time::time()},
                                 {"intensity", intensity},
                                 {"sharpness", sharpness}});
}

void Haptics::SetDevice(std::unique_ptr<HapticsDevice> device) {
    // Null brings back the desktop device. The previous device is destroyed here, so a reference
    // obtained earlier from Device must not be used afterwards.
    Slot() = device ? std::move(device) : std::make_unique<DesktopHaptics>();
}

HapticsDevice& Haptics::Device() { return *Slot(); }

}  // namespace engine
