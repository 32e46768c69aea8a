#pragma once
#include <memory>
#include <string_view>

namespace engine {

// The preset haptics a phone offers.
enum class HapticPreset { Selection, Success, Warning, Failure, LightImpact, MediumImpact, HeavyImpact, RigidImpact, SoftImpact };
std::string_view ToString(HapticPreset preset);

// A device that can play haptics, or say that it cannot.
class HapticsDevice {
public:
    virtual ~HapticsDevice() = default;
    virtual bool Supported() const = 0;
    virtual void Play(HapticPreset preset) = 0;
    virtual void PlayTransient(float intensity, float sharpness) = 0;
};

// A desktop has no haptics.
class DesktopHaptics : public HapticsDevice {
public:
    bool Supported() const override { return false; }
    void Play(HapticPreset) override {}
    void PlayTransient(float, float) override {}
};

// Headless runs: a device with haptics that records each one (category "haptics").
class RecordingHaptics : public HapticsDevice {
public:
    bool Supported() const override { return true; }
    void Play(HapticPreset preset) override;
    void PlayTransient(float intensity, float sharpness) override;
};

// The device in use (a desktop device until one is set).
class Haptics {
public:
    static void SetDevice(std::unique_ptr<HapticsDevice> device);
    static HapticsDevice& Device();
};

}  // namespace engine
